#pragma once

#include "FakeDialogs.h"
#include "JoinPage.h"
#include "SplitPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

// The real main window, shown, in a chosen locale (nullptr: the process'
// own), its dialogs answered by a fake.
struct Window {
    explicit Window(const char* locale = "de_DE")
    {
        QLocale::setDefault(locale ? QLocale(QString::fromLatin1(locale)) : QLocale::system());
        // Each window starts as on a first start; what one test sets is not
        // remembered into the next.
        QSettings(QStringLiteral("Parzello"), QStringLiteral("Parzello")).clear();
        w = std::make_unique<ParzelloMain>();
        dialogs = fakeDialogsFor(*w);
        auto recorder = std::make_unique<RecordingDesktop>();
        desktop = recorder.get();
        w->setDesktopSignals(std::move(recorder));
        w->show();
    }
    std::unique_ptr<ParzelloMain> w;
    FakeDialogs* dialogs;
    RecordingDesktop* desktop;

    QString text(const char* name) const
    {
        if (auto* edit = control<QLineEdit>(*w, name))
            return edit->text();
        if (auto* label = control<QLabel>(*w, name))
            return label->text();
        return control<QAbstractButton>(*w, name)->text();
    }
    QString tab(int index) const { return control<QTabWidget>(*w, "PageControl1")->tabText(index); }
    QStringList units() const
    {
        auto* combo = control<QComboBox>(*w, "ComboBoxBYTE");
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    void click(const char* button) { control<QAbstractButton>(*w, button)->click(); }
    bool startEnabled() const { return control<QToolButton>(*w, "ToolButtonGOS")->isEnabled(); }

    // Chooses a source through the "..." dialog.
    void choose(const QString& path)
    {
        dialogs->chosenFiles.enqueue(path);
        control<QPushButton>(*w, "ButtonFNT")->click();
    }
    // Picks a unit and types a number, as the user would.
    void setSize(const QString& number, int unit)
    {
        // A pick in the list as the user makes it: the index, then "activated".
        auto* units = control<QComboBox>(*w, "ComboBoxBYTE");
        units->setCurrentIndex(unit);
        emit units->activated(unit);
        control<QLineEdit>(*w, "EditMAX")->setText(number);
    }
    void prepareSplit(const QString& source, const QString& number, int unit)
    {
        choose(source);
        setSize(number, unit);
    }
    void surveyFirstPart(const QString& firstPart)
    {
        control<QTabWidget>(*w, "PageControl1")->setCurrentIndex(1);
        dialogs->chosenFiles.enqueue(firstPart);
        control<QPushButton>(*w, "ButtonFNK")->click();
    }
    // Writes a name into the source field and leaves it with Tab, as the
    // user does; the page checks the field then.
    bool leaveSourceField(const QString& name)
    {
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            return false;
        auto* edit = control<QLineEdit>(*w, "EditFNT");
        edit->setFocus();
        if (!QTest::qWaitFor([edit] { return edit->hasFocus(); }))
            return false;
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Tab);
        return !edit->hasFocus();
    }
    // Clicks Start and waits until the run has ended and its last message is shown.
    bool run(const char* start, int messages)
    {
        control<QToolButton>(*w, start)->click();
        return QTest::qWaitFor([&] { return !w->isRunning() && dialogs->messages.size() >= messages; }, 60000);
    }
    const FakeDialogs::Shown& last() const { return dialogs->messages.constLast(); }
};
