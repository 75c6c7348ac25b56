/*
 * Walks the catalogue's rows in order and writes each non-empty text to the object its key names.
 * The row's section picks the setter: caption, hint, font family or a "Name.Property" value.
 * Setters compare with the current value first, so applying the same language twice changes
 * nothing the second time. Keys that match no object are passed over.
 */
#include "CatalogueApplier.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace {
// The designed fonts are Windows fonts; elsewhere the closest sans serif.
void substituteWindowsFonts()
{
    // The initialiser of a local static runs once, on the first call, so later language switches
    // skip the registration.
    static const bool done = [] {
        const QStringList sans = {"Microsoft Sans Serif", "Liberation Sans", "DejaVu Sans"};
        QFont::insertSubstitutions("MS Sans Serif", sans);
        QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
        return true;
    }();
    Q_UNUSED(done);
}

QObject* findTarget(QWidget* root, const QString& rootKey, const QString& name)
{
    // findChild searches descendants only, so the root needs its own test. That test ignores case,
    // while objectNames below must match exactly.
    if (name.compare(rootKey, Qt::CaseInsensitive) == 0)
        return root;
    return root->findChild<QObject*>(name);
}

// A page of a tab widget shows its caption on its tab.
QTabWidget* tabWidgetOf(QWidget* page)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, which makes the tab widget a page's
    // grandparent. A page of a free-standing stack fails the second cast and gives null.
    if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget()))
        return qobject_cast<QTabWidget*>(stack->parentWidget());
    return nullptr;
}

void setCaption(QWidget* root, QObject* target, const QString& text)
{
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget)
        return;
    if (QTabWidget* tabs = tabWidgetOf(widget)) {
        const int index = tabs->indexOf(widget);
        if (tabs->tabText(index) != text)
            tabs->setTabText(index, text);
    } else if (widget == root || !(qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLabel*>(widget))) {
        // The root and widgets that are neither button nor label take the text as their window
        // title.
        if (widget->windowTitle() != text)
            widget->setWindowTitle(text);
    } else if (widget->property("text").toString() != text) {
        // Buttons and labels share no base class with a setText; the "text" property reaches both
        // with one call.
        widget->setProperty("text", text);
    }
}

void setFontFamily(QObject* target, const QString& family)
{
    // The cast of a null target is null too, so a key without an object ends here.
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget || widget->font().family() == family)
        return;
    // Changing a copy of the current font keeps its size, weight and style.
    QFont font = widget->font();
    font.setFamily(family);
    widget->setFont(font);
}

// "Name.Property" rows: lists of lines, and plain string properties.
void setNamedProperty(QWidget* root, const QString& rootKey, const QString& key, const QString& text)
{
    // Splits at the first dot: "List.Items" gives the object "List" and the property "Items".
    const qsizetype dot = key.indexOf(u'.');
    if (dot < 0)
        return;
    QObject* target = findTarget(root, rootKey, key.left(dot));
    const QString property = key.mid(dot + 1);
    if (!target)
        return;
    if (auto* combo = qobject_cast<QComboBox*>(target); combo && property == u"Items") {
        const QStringList items = text.split(u'\n');
        QStringList current;
        for (int i = 0; i < combo->count(); ++i)
            current << combo->itemText(i);
        if (current == items)
            return;
        // Refilling would report index changes although the user chose nothing. The selection is
        // put back by position, as the texts differ between languages; this also restores -1,
        // since adding to an empty box can select its first item.
        const QSignalBlocker block(combo);
        const int index = combo->currentIndex();
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(index);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(target); memo && property == u"Lines") {
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
    } else if (auto* lines = qobject_cast<QLabel*>(target); lines && property == u"Lines") {
        if (lines->text() != text)
            lines->setText(text);
    } else {
        // Qt's property names begin with a small letter: "PlaceholderText" is looked up as
        // "placeholderText".
        const QByteArray name = (property.left(1).toLower() + property.mid(1)).toLatin1();
        if (target->property(name.constData()).toString() != text)
            target->setProperty(name.constData(), text);
    }
}
}

void applyCatalogue(QWidget* root, const QString& rootKey, const TextCatalogue& catalogue, Language language)
{
    substituteWindowsFonts();
    for (const CatalogueRow& row : catalogue.rows()) {
        const QString& text = language == Language::English ? row.english : row.german;
        if (text.isEmpty())
            continue;
        switch (row.section) {
        case Section::Captions:
            if (QObject* target = findTarget(root, rootKey, row.key))
                setCaption(root, target, text);
            break;
        case Section::Hints:
            if (auto* widget = qobject_cast<QWidget*>(findTarget(root, rootKey, row.key)); widget && widget->toolTip() != text)
                widget->setToolTip(text);
            break;
        case Section::Fonts:
            setFontFamily(findTarget(root, rootKey, row.key), text);
            break;
        case Section::MultiLines:
        case Section::OtherStrings:
            setNamedProperty(root, rootKey, row.key, text);
            break;
        case Section::CharSets:     // Qt fonts carry their own character sets
        case Section::DlgsCaptions: // asked for when a message box is shown
        case Section::Strings:      // asked for by code
            break;
        }
    }
}
