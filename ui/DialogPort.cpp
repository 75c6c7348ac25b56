#include "DialogPort.h"

#include "PathView.h"
#include "ScreenFit.h"

#include <QApplication>
#include <algorithm>
#include <limits>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace {
int screenWidthFor(const QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() : 1024;
}

// Qt sizes a box by its texts, so a long caption is cut in the title bar
// ("Zielda…ereits"). A spacer across the box's grid makes room for the
// caption in a bold title font with the title bar's icon and buttons, but
// never more than the screen is wide.
void widenForCaption(QMessageBox& box, QWidget* parent)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || box.windowTitle().isEmpty())
        return;
    QFont bold = box.font();
    bold.setBold(true);
    constexpr int TitleBarExtras = 140;
    const int limit = screenWidthFor(parent) - 2 * grid->contentsMargins().left();
    const int width = qMin(QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + TitleBarExtras, limit);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// Qt wraps a box's text at blanks and slashes only; a name wider than the
// screen without either would run off its edge. Such a text is shown by a
// twin label that may break between any two characters; the box's own text
// (what text() returns, what screen readers read) stays as it was.
void breakOverlongWords(QMessageBox& box, const QString& labelName, int limit)
{
    auto* label = box.findChild<QLabel*>(labelName);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !grid || grid->indexOf(label) < 0)
        return;
    const QString text = label->text();
    const QFontMetrics metrics(label->font());
    static const QRegularExpression breaks(QStringLiteral("[\\s/\\\\]"));
    const QStringList words = text.split(breaks);
    if (std::none_of(words.begin(), words.end(), [&](const QString& w) { return metrics.horizontalAdvance(w) > limit; }))
        return;
    QString breakable;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0, end = graphemes.toNextBoundary(); end > 0; start = end, end = graphemes.toNextBoundary())
        breakable += text.mid(start, end - start) + QChar(0x200B); // zero-width space: a place to break
    auto* twin = new QLabel(breakable, &box);
    twin->setObjectName(labelName + QStringLiteral("_wrapped"));
    twin->setTextFormat(Qt::PlainText);
    twin->setWordWrap(true);
    twin->setAlignment(label->alignment());
    twin->setTextInteractionFlags(label->textInteractionFlags());
    twin->setMinimumWidth(qMin(limit, 500)); // as wide as Qt lets a wrapped text be
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    label->hide();
    grid->addWidget(twin, row, column, rows, columns);
}

// A folder's path below the text, wrapped only at its separators (see
// PathView), and the informative lines below it, in place of the box's own
// informative label. That label keeps path and lines as its text: the box's
// Ctrl+C and screen readers still have them, as they are spelled.
void showPathBelowText(QMessageBox& box, const QString& path, const QString& informative, int limit)
{
    box.setInformativeText(informative.isEmpty() ? path : path + u'\n' + informative);
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !grid || grid->indexOf(label) < 0)
        return;
    label->setTextFormat(Qt::PlainText);
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    auto* below = new QWidget(&box);
    below->setObjectName(QStringLiteral("PathAndLines"));
    auto* lines = new QVBoxLayout(below);
    lines->setContentsMargins(0, 0, 0, 0);
    const int width = qMin(limit, 560);
    lines->addWidget(new PathView(path, width, below));
    if (!informative.isEmpty()) {
        auto* text = new QLabel(informative, below);
        text->setObjectName(QStringLiteral("PathNoticeLines"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lines->addWidget(text);
    }
    grid->removeWidget(label);
    label->hide();
    grid->addWidget(below, row, column, rows, columns);
}
}

DialogPort::Answer QtDialogPort::showMessage(QWidget* parent, const Message& message, const ButtonTexts& texts)
{
    QMessageBox box(parent);
    // Texts hold file names: shown as spelled, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(message.text);
    box.setWindowTitle(message.caption);
    constexpr int IconAndMargins = 120;
    if (message.path.isEmpty() && !message.informative.isEmpty()) {
        box.setInformativeText(message.informative);
        // Names from outside are shown as they are, never as markup.
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    switch (message.icon) {
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    }
    // After the icon: setting it lays the box out anew.
    if (!message.path.isEmpty())
        showPathBelowText(box, message.path, message.informative, screenWidthFor(parent) - IconAndMargins);
    widenForCaption(box, parent);
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"})
        breakOverlongWords(box, QString::fromLatin1(name), screenWidthFor(parent) - IconAndMargins);
    if (message.buttons == Buttons::YesNo) {
        QPushButton* yes = box.addButton(texts.yes, QMessageBox::YesRole);
        QPushButton* no = box.addButton(texts.no, QMessageBox::NoRole);
        box.setDefaultButton(message.defaultButton == Notice::DefaultButton::No ? no : yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? Answer::Yes : Answer::No;
    }
    QPushButton* extra = nullptr;
    if (!message.extraButton.isEmpty())
        extra = box.addButton(message.extraButton, QMessageBox::ActionRole);
    QPushButton* ok = box.addButton(texts.ok, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // With a second button Qt finds no Esc answer of its own: Esc is OK.
    box.setEscapeButton(ok);
    box.exec();
    return extra && box.clickedButton() == extra ? Answer::Extra : Answer::Ok;
}

std::optional<QString> QtDialogPort::chooseFolder(QWidget* parent, const QString& title, const QString& startFolder)
{
    QFileDialog dialog(parent, title, startFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    fitDialogToScreen(dialog, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogPort::chooseFile(QWidget* parent, const FileRequest& request)
{
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!request.filter.isEmpty())
        dialog.setNameFilter(qtNameFilter(request.filter));
    fitDialogToScreen(dialog, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// QInputDialog sizes itself by its label and field, and the window manager
// cuts the title to that width: the dialog is made wide enough for it.
std::optional<qint64> QtDialogPort::askNumber(QWidget* parent, const NumberRequest& request)
{
    // QInputDialog counts in int; the callers ask for part counts, far below.
    const auto clamp = [](qint64 v) { return int(std::clamp<qint64>(v, 0, std::numeric_limits<int>::max())); };
    QInputDialog dialog(parent);
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.label);
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(clamp(request.minimum), clamp(request.maximum));
    dialog.setIntValue(clamp(request.minimum));
    dialog.setMinimumWidth(widthForTitle(dialog, parent));
    fitDialogToScreen(dialog, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.intValue();
}

QString qtNameFilter(const QString& filter)
{
    const qsizetype bar = filter.indexOf(u'|');
    if (bar < 0)
        return filter;
    return filter.left(bar) + QStringLiteral(" (") + filter.mid(bar + 1) + QStringLiteral(")");
}
