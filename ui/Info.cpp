#include "Info.h"

#include "Anchors.h"
#include "CatalogueApplier.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace {
constexpr QSize ClientSize(525, 552);

QPlainTextEdit* memo(QWidget* parent, const char* name, int pixelSize)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFrameShape(QFrame::NoFrame);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setBackgroundRole(QPalette::Button);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    edit->setPalette(palette);
    QFont font = edit->font();
    font.setPixelSize(pixelSize);
    edit->setFont(font);
    return edit;
}
}

// The designed size where the screen has room, else the screen's free
// area (the page then scrolls), centred on the screen of the main window.
void TFormInfo::fitToScreen(QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), ClientSize);
    // Room for a window manager's frame and title bar.
    constexpr QSize FrameAllowance(16, 40);
    QRect frame(QPoint(0, 0), ClientSize.boundedTo(area.size() - FrameAllowance));
    frame.moveCenter(area.center());
    setGeometry(frame);
}

TFormInfo::TFormInfo(LanguageDispatcher& dispatcher, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormInfo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/icons/parzello.svg")));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(13);
    setFont(windowFont);

    // The texts sit on a page of the designed size that scrolls when the
    // screen (a large font, a scale factor) leaves less room than that.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("InfoScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget;
    page->setMinimumSize(ClientSize);
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    auto* anchors = new Anchors(page, ClientSize);
    const auto acrossTop = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge;
    QPlainTextEdit* memo1 = memo(page, "Memo1", 13);
    anchors->place(memo1, {0, 0, 409, 169});
    auto* image = new QLabel(page);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(QIcon(QStringLiteral(":/icons/parzello.svg")).pixmap(QSize(81, 81)));
    image->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    anchors->place(image, {424, 0, 81, 105});
    auto* mark = new QLabel(page);
    mark->setObjectName(QStringLiteral("Label1"));
    anchors->place(mark, {510, 0, 12, 16});
    anchors->place(memo(page, "Memo2", 13), {0, 176, 521, 249}, acrossTop);
    anchors->place(memo(page, "Memo3", 13), {0, 431, 521, 118}, acrossTop);
    setTabOrder(memo1, findChild<QWidget*>(QStringLiteral("Memo2")));
    setTabOrder(findChild<QWidget*>(QStringLiteral("Memo2")), findChild<QWidget*>(QStringLiteral("Memo3")));

    fitToScreen(parent);

    applyCatalogue(this, objectName(), infoCatalogue(), Language::German);
    if (dispatcher.activeLanguage() != Language::German)
        applyCatalogue(this, objectName(), infoCatalogue(), dispatcher.activeLanguage());
    connect(&dispatcher, &LanguageDispatcher::languageChanged, this,
            [this](Language language) { applyCatalogue(this, objectName(), infoCatalogue(), language); });
}
