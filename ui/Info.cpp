#include "Info.h"

#include "CatalogueApplier.h"
#include "ScreenFit.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr QSize ClientSize(525, 552);

// A block of the text: plain, wrapped to the window's width, selectable so
// a command can be copied, and reached by Tab for a screen reader.
QLabel* textBlock(QWidget* parent, const char* name, int pixelSize)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::TabFocus);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}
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

    // One scroll area for the whole text, and only that one: the blocks
    // wrap to its width and grow to their full height, so it scrolls up
    // and down only, and never cuts a line.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("InfoScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("InfoPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(14);
    QLabel* memo1 = textBlock(page, "Memo1", 13);
    grid->addWidget(memo1, 0, 0);
    auto* image = new QLabel(page);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(QIcon(QStringLiteral(":/icons/parzello.svg")).pixmap(QSize(81, 81)));
    image->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* mark = new QLabel(page);
    mark->setObjectName(QStringLiteral("Label1"));
    mark->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* logo = new QHBoxLayout;
    logo->setSpacing(2);
    logo->addWidget(image, 0, Qt::AlignTop);
    logo->addWidget(mark, 0, Qt::AlignTop);
    grid->addLayout(logo, 0, 1, Qt::AlignTop);
    QLabel* memo2 = textBlock(page, "Memo2", 13);
    QLabel* memo3 = textBlock(page, "Memo3", 13);
    grid->addWidget(memo2, 1, 0, 1, 2);
    grid->addWidget(memo3, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);
    scroll->setWidget(page);
    setTabOrder(memo1, memo2);
    setTabOrder(memo2, memo3);

    applyCatalogue(this, objectName(), infoCatalogue(), Language::German);
    if (dispatcher.activeLanguage() != Language::German)
        applyCatalogue(this, objectName(), infoCatalogue(), dispatcher.activeLanguage());
    connect(&dispatcher, &LanguageDispatcher::languageChanged, this,
            [this](Language language) { applyCatalogue(this, objectName(), infoCatalogue(), language); });

    // The designed width, and tall enough for the whole text where the
    // screen has room; else the screen's free area (the text then scrolls).
    // Centred on the main window's screen.
    const QRect room = dialogRoom(parent);
    ensurePolished();
    page->ensurePolished();
    const int textWidth = ClientSize.width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize wanted(ClientSize.width(), qMax(ClientSize.height(), page->heightForWidth(textWidth)));
    QRect frame(QPoint(0, 0), wanted.boundedTo(room.size()));
    frame.moveCenter(room.center());
    setGeometry(frame);
}
