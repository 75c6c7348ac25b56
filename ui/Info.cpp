#include "Info.h"

#include "Anchors.h"
#include "CatalogueApplier.h"

#include <QIcon>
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

TFormInfo::TFormInfo(LanguageDispatcher& dispatcher, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormInfo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/icons/parzello.svg")));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(ClientSize);
    move(268, 123);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(13);
    setFont(windowFont);

    auto* anchors = new Anchors(this, ClientSize);
    const auto acrossTop = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge;
    QPlainTextEdit* memo1 = memo(this, "Memo1", 13);
    anchors->place(memo1, {0, 0, 409, 169});
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(QIcon(QStringLiteral(":/icons/parzello.svg")).pixmap(QSize(81, 81)));
    image->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    anchors->place(image, {424, 0, 81, 105});
    auto* mark = new QLabel(this);
    mark->setObjectName(QStringLiteral("Label1"));
    anchors->place(mark, {510, 0, 12, 16});
    anchors->place(memo(this, "Memo2", 13), {0, 176, 521, 249}, acrossTop);
    anchors->place(memo(this, "Memo3", 13), {0, 431, 521, 118}, acrossTop);
    setTabOrder(memo1, findChild<QWidget*>(QStringLiteral("Memo2")));
    setTabOrder(findChild<QWidget*>(QStringLiteral("Memo2")), findChild<QWidget*>(QStringLiteral("Memo3")));

    applyCatalogue(this, objectName(), infoCatalogue(), Language::German);
    if (dispatcher.activeLanguage() != Language::German)
        applyCatalogue(this, objectName(), infoCatalogue(), dispatcher.activeLanguage());
    connect(&dispatcher, &LanguageDispatcher::languageChanged, this,
            [this](Language language) { applyCatalogue(this, objectName(), infoCatalogue(), language); });
}
