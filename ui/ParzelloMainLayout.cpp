// Builds the main window's tool bar, pages and progress bar at their designed places.
#include "ParzelloMain.h"

#include "JoinPage.h"
#include "NamedWidget.h"
#include "SplitPage.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>

namespace {
constexpr QSize ClientSize(479, 317);

QToolButton* toolButton(QWidget* bar, const char* name, const char* icon, bool fixedWidth)
{
    auto* button = named<QToolButton>(bar, name);
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Reached by Tab; a click leaves the cursor where it was, since a
    // click that took it would count as leaving the field it was in.
    button->setFocusPolicy(Qt::TabFocus);
    // Designed 98 wide; a longer caption or a larger font widens the button.
    button->setMinimumSize(fixedWidth ? 98 : 0, 26);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    bar->layout()->addWidget(button);
    return button;
}
}

// The icons live in this static library; a program linking it must ask for them.
static void loadIcons()
{
    Q_INIT_RESOURCE(resources);
}

void ParzelloMain::buildControls()
{
    loadIcons();
    setObjectName(QStringLiteral("TFormMain"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/icons/parzello.svg")));
    resize(ClientSize);
    setMinimumSize(ClientSize); // smaller would clip the controls
    auto* window = m_windowAnchors = new Anchors(this, ClientSize);

    ToolBar1 = named<QWidget>(this, "ToolBar1");
    ToolBar1->setAttribute(Qt::WA_StyledBackground);
    ToolBar1->setStyleSheet(QStringLiteral(
        "#ToolBar1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfbfb, stop:1 #dcdcdc); }"));
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(1, 1, 1, 1);
    bar->setSpacing(1);
    ToolButtonEND = toolButton(ToolBar1, "ToolButtonEND", "exit", true);
    ToolButtonGOS = toolButton(ToolBar1, "ToolButtonGOS", "split", true);
    ToolButtonGOK = toolButton(ToolBar1, "ToolButtonGOK", "join", true);
    ToolButtonSTOP = toolButton(ToolBar1, "ToolButtonSTOP", "stop", false);
    ToolButton1 = toolButton(ToolBar1, "ToolButton1", "info", false);
    ToolButtonD = toolButton(ToolBar1, "ToolButtonD", "flag_de", false);
    ToolButtonEN = toolButton(ToolBar1, "ToolButtonEN", "flag_uk", false);
    // The active language's flag is checked, framed and underlined, so it
    // is told apart at a glance and by a screen reader (its checked state).
    for (QToolButton* flag : {ToolButtonD, ToolButtonEN})
        flag->setCheckable(true);
    ToolBar1->setStyleSheet(ToolBar1->styleSheet() + QStringLiteral(
        "#ToolButtonD:checked, #ToolButtonEN:checked { border: 2px solid palette(highlight); border-radius: 3px;"
        " border-bottom-width: 4px; background: palette(base); padding: 0px; }"));
    bar->addStretch();
    ToolButtonGOS->setEnabled(false);
    ToolButtonGOK->setEnabled(false);
    ToolButtonGOK->hide();
    // Stop keeps its place while hidden: Info and the flags stay where they
    // are when a run starts and ends.
    QSizePolicy stopPlace = ToolButtonSTOP->sizePolicy();
    stopPlace.setRetainSizeWhenHidden(true);
    ToolButtonSTOP->setSizePolicy(stopPlace);
    ToolButtonSTOP->hide();
    window->place(ToolBar1, {0, 0, 479, 28}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);

    PageControl1 = named<QTabWidget>(this, "PageControl1");
    window->place(PageControl1, {0, 40, 478, 252}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    TabSheet1 = new SplitPage(*this);
    TabSheet2 = new JoinPage(*this);
    PageControl1->addTab(TabSheet1, QString());
    PageControl1->addTab(TabSheet2, QString());

    ProgressBar1 = named<QProgressBar>(this, "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false); // until the first run
    ProgressBar1->setAlignment(Qt::AlignCenter);
    window->place(ProgressBar1, {0, 298, 478, 13}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
    // Tab goes along the tool bar from left to right, then to the page tabs
    // and through the page.
    setTabOrder(PageControl1, ProgressBar1);
    QWidget* previous = ProgressBar1;
    for (QWidget* button : {ToolButtonEND, ToolButtonGOS, ToolButtonGOK, ToolButtonSTOP, ToolButton1, ToolButtonD,
                            ToolButtonEN}) {
        setTabOrder(previous, button);
        previous = button;
    }

    m_openDialog = new QObject(this);
    m_openDialog->setObjectName(QStringLiteral("OpenDialogFNT"));
}

// The tool bar and the progress bar were designed for a small font: they grow
// to show their texts whole, and the pages give up what they need.
void ParzelloMain::fitToFont()
{
    // Stop's place is as wide as its wider caption: a language switch during
    // a run moves nothing either.
    const QString stopCaption = ToolButtonSTOP->text();
    int stopWidth = 0;
    for (const Language language : {Language::German, Language::English}) {
        ToolButtonSTOP->setText(mainCatalogue().text(Section::Captions, QStringLiteral("ToolButtonSTOP"), language));
        stopWidth = qMax(stopWidth, ToolButtonSTOP->sizeHint().width());
    }
    ToolButtonSTOP->setText(stopCaption);
    ToolButtonSTOP->setMinimumWidth(stopWidth);

    const int bar = qMax(28, ToolBar1->sizeHint().height());
    const int progress = qMax(13, ProgressBar1->fontMetrics().height() + 4);
    const int pageTop = 40 + (bar - 28);
    const int progressTop = 298 - (progress - 13);
    m_windowAnchors->place(ToolBar1, {0, 0, 479, bar}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    m_windowAnchors->place(PageControl1, {0, pageTop, 478, progressTop - 6 - pageTop},
                           Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    m_windowAnchors->place(ProgressBar1, {0, progressTop, 478, progress}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
}
