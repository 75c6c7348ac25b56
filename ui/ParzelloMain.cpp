// The main window's shell: start-up, languages, tool bar, dialogs, drops, closing.
#include "SysFile.h"
#include "ParzelloMain.h"

#include "AccessibleNames.h"
#include "CatalogueApplier.h"
#include "EndSignals.h"
#include "FileDrops.h"
#include "Info.h"
#include "Preferences.h"
#include "JoinPage.h"
#include "PartPresets.h"
#include "PartSet.h"
#include "QtTranslations.h"
#include "RunController.h"
#include "RunReport.h"
#include "SplitPage.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QSignalBlocker>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLocale>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

ParzelloMain::ParzelloMain(QWidget* parent)
    : QWidget(parent), m_dialogs(std::make_unique<QtDialogPort>())
{
    buildControls();
    m_runs = new RunController(*this, *this, *ProgressBar1);
    // The German texts are the designed ones; the locale may then pick English.
    applyCatalogue(this, objectName(), mainCatalogue(), Language::German);
    TabSheet1->selectDefaultUnit();
    if (const std::optional<Preferences::PartSize> size = Preferences::partSize())
        TabSheet1->restorePartSize(size->number, size->unitIndex, presetByName(size->preset));
    connectHandlers();
    connect(&m_dispatcher, &LanguageDispatcher::languageChanged, this, &ParzelloMain::applyLanguage);
    // The first start follows the locale; later ones the user's last choice.
    m_dispatcher.setActiveLanguage(Preferences::language().value_or(startupLanguage(QLocale())));
    installQtTranslation(m_dispatcher.activeLanguage());
    TabSheet1->retranslate();
    TabSheet2->retranslate();
    showLanguageButtons();
    nameButtonsForScreenReaders(this);
    fitToFont();
    setAcceptDrops(true);
    TabSheet1->focusSourceField();
}

ParzelloMain::~ParzelloMain()
{
    m_runs->closeDown();
}

void ParzelloMain::connectHandlers()
{
    connect(TabSheet1, &SplitPage::startAllowedChanged, this, &ParzelloMain::updateStartButtons);
    connect(TabSheet2, &JoinPage::startAllowedChanged, this, &ParzelloMain::updateStartButtons);
    connect(TabSheet1, &SplitPage::sourceMeasured, m_runs, &RunController::clearProgress);
    connect(TabSheet2, &JoinPage::surveyShown, m_runs, &RunController::clearProgress);
    connect(TabSheet2, &JoinPage::checkRequested, this, &ParzelloMain::startCheck);
    connect(ToolButtonGOS, &QToolButton::clicked, this, &ParzelloMain::BitBtnGOClick);
    connect(ToolButtonGOK, &QToolButton::clicked, this, &ParzelloMain::BitBtnGOKClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, &ParzelloMain::PageControl1Change);
    connect(ToolButtonEND, &QToolButton::clicked, this, &ParzelloMain::ToolButtonENDClick);
    connect(ToolButtonD, &QToolButton::clicked, this, &ParzelloMain::ToolButtonDClick);
    connect(ToolButtonEN, &QToolButton::clicked, this, &ParzelloMain::ToolButtonENClick);
    // A screen reader's "toggle" checks a flag without a click.
    connect(ToolButtonD, &QToolButton::toggled, this, [this](bool on) { if (on) ToolButtonDClick(); });
    connect(ToolButtonEN, &QToolButton::toggled, this, [this](bool on) { if (on) ToolButtonENClick(); });
    connect(ToolButton1, &QToolButton::clicked, this, &ParzelloMain::ToolButton1Click);
    connect(ToolButtonSTOP, &QToolButton::clicked, this, &ParzelloMain::ToolButtonSTOPClick);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &ParzelloMain::ToolButtonSTOPClick);
    connect(m_runs, &RunController::runningChanged, this, &ParzelloMain::lockForRun);
    connect(m_runs, &RunController::partsDeleted, TabSheet2, &JoinPage::forgetSet);
}

void ParzelloMain::setDialogPort(std::unique_ptr<DialogPort> port)
{
    m_dialogs = std::move(port);
}

void ParzelloMain::setDesktopSignals(std::unique_ptr<DesktopSignals> desktop)
{
    m_runs->setDesktopSignals(std::move(desktop));
}

void ParzelloMain::setProgressClock(RunProgress::Clock clock)
{
    m_runs->setProgressClock(std::move(clock));
}

QString ParzelloMain::progressText() const
{
    return m_runs->progressText();
}

QString ParzelloMain::GetTextOrDefault(Text key) const
{
    return ::GetTextOrDefault(key, m_dispatcher.activeLanguage());
}

bool ParzelloMain::isRunning() const
{
    return m_runs->isRunning();
}

bool ParzelloMain::isBusy() const
{
    return m_runs->isRunning() || m_runs->isClosing();
}

void ParzelloMain::applyLanguage(Language language)
{
    applyCatalogue(this, objectName(), mainCatalogue(), language);
    installQtTranslation(language);
    TabSheet1->retranslate();
    TabSheet2->retranslate();
    showLanguageButtons();
    nameButtonsForScreenReaders(this);
    m_runs->retranslate();
}

// Every message box of the window goes through here.
DialogPort::Answer ParzelloMain::showNotice(const Notice& notice)
{
    const QScopedValueRollback<int> quiet(m_windowMovesFocus, m_windowMovesFocus + 1);
    const auto button = [this](const char* key) {
        return mainCatalogue().text(Section::DlgsCaptions, QString::fromLatin1(key), language());
    };
    return m_dialogs->showMessage(this, notice, {button("OK"), button("Yes"), button("No")});
}

namespace {
QString folderKey(PageHost::Page page)
{
    return page == PageHost::Page::Split ? QStringLiteral("split") : QStringLiteral("join");
}

// A page's dialog starts where that page last picked a file (also in an
// earlier session), else where the other page did (the parts of what was
// just split are there), else in the home folder.
QString startFolder(PageHost::Page page)
{
    const PageHost::Page other = page == PageHost::Page::Split ? PageHost::Page::Join : PageHost::Page::Split;
    for (const PageHost::Page candidate : {page, other}) {
        const QString folder = Preferences::folder(folderKey(candidate));
        if (!folder.isEmpty() && statusOf(folder, true).kind == FileKind::Directory)
            return folder;
    }
    return QDir::homePath();
}
}

std::optional<QString> ParzelloMain::chooseFile(const QString& filter, Page page)
{
    const QScopedValueRollback<int> quiet(m_windowMovesFocus, m_windowMovesFocus + 1);
    m_openDialog->setProperty("filter", filter);
    const std::optional<QString> chosen =
        m_dialogs->chooseFile(this, {m_openDialog->property("title").toString(), filter, startFolder(page)});
    if (chosen)
        Preferences::setFolder(folderKey(page), QFileInfo(*chosen).absolutePath());
    return chosen;
}

std::optional<QString> ParzelloMain::chooseFolder(const QString& title, const QString& startFolder)
{
    const QScopedValueRollback<int> quiet(m_windowMovesFocus, m_windowMovesFocus + 1);
    return m_dialogs->chooseFolder(this, title, startFolder);
}

std::optional<qint64> ParzelloMain::askNumber(const DialogPort::NumberRequest& request)
{
    const QScopedValueRollback<int> quiet(m_windowMovesFocus, m_windowMovesFocus + 1);
    return m_dialogs->askNumber(this, request);
}

void ParzelloMain::rememberPartSize(qint64 number, int unitIndex, int presetIndex)
{
    const bool preset = presetIndex >= 0 && presetIndex < int(std::size(PartPresets));
    Preferences::setPartSize({number, unitIndex, preset ? QString::fromLatin1(PartPresets[presetIndex].name) : QString()});
}

// The active language's flag shows checked.
void ParzelloMain::showLanguageButtons()
{
    const QSignalBlocker blockD(ToolButtonD), blockEN(ToolButtonEN);
    ToolButtonD->setChecked(language() == Language::German);
    ToolButtonEN->setChecked(language() == Language::English);
    // Besides the checked state, the active flag says so in words.
    const QString active = GetTextOrDefault(Text::ActiveLanguage);
    ToolButtonD->setAccessibleDescription(ToolButtonD->isChecked() ? active : QString());
    ToolButtonEN->setAccessibleDescription(ToolButtonEN->isChecked() ? active : QString());
}

void ParzelloMain::updateStartButtons()
{
    ToolButtonGOS->setEnabled(!isRunning() && TabSheet1->startAllowed());
    ToolButtonGOK->setEnabled(!isRunning() && TabSheet2->startAllowed());
}

// The cursor stays on the page tabs: a field that took it would check itself
// when left, and the user only looked at the other page.
void ParzelloMain::PageControl1Change(int index)
{
    m_runs->clearProgress();
    ToolButtonGOS->setVisible(index == 0);
    ToolButtonGOK->setVisible(index == 1);
    PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
}

void ParzelloMain::ToolButtonENDClick()
{
    close();
}

void ParzelloMain::ToolButtonDClick()
{
    m_dispatcher.setActiveLanguage(Language::German);
    Preferences::setLanguage(Language::German);
    showLanguageButtons(); // a click on the pressed flag keeps it pressed
}

void ParzelloMain::ToolButtonENClick()
{
    m_dispatcher.setActiveLanguage(Language::English);
    Preferences::setLanguage(Language::English);
    showLanguageButtons();
}

void ParzelloMain::ToolButton1Click()
{
    TFormInfo info(m_dispatcher, this);
    info.exec();
}

// A file named on the command line (or by a file manager's "Open with"): a
// part opens the join page with its set surveyed, any other file the split
// page with that file analysed, as if it had been chosen in the page's dialog.
// A name that is not there stays in the source field as if typed; a part
// that is not there fills no field. Either way the notice names it.
void ParzelloMain::openFile(const QString& path)
{
    if (isRunning() || path.isEmpty())
        return;
    const QFileInfo file(QDir::current().absoluteFilePath(path));
    const QString name = QDir::toNativeSeparators(file.absoluteFilePath());
    const FileKind kind = statusOf(file.absoluteFilePath(), true).kind;
    const bool exists = kind != FileKind::Missing;
    const bool part = looksLikePartName(file.fileName()) && kind != FileKind::Directory;
    PageControl1->setCurrentIndex(part ? 1 : 0);
    if (exists)
        Preferences::setFolder(folderKey(part ? Page::Join : Page::Split), file.absolutePath());
    if (!exists) {
        if (!part)
            TabSheet1->nameSource(name);
        showNotice(missingFileNotice(language(), name));
    } else if (part) {
        TabSheet2->choosePart(name);
    } else {
        TabSheet1->chooseSource(name);
    }
}

// Files dragged onto the window: a source on the split page, a part on the
// join page, exactly as if it had been chosen in the dialog; a folder is
// where that page writes.
std::optional<QString> ParzelloMain::dropFor(const QDropEvent* event) const
{
    if (isRunning())
        return std::nullopt;
    if (const std::optional<QString> folder = droppedFolder(event->mimeData()))
        return folder;
    return acceptedDrop(event->mimeData(), PageControl1->currentIndex() == 1);
}

void ParzelloMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (dropFor(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ParzelloMain::dragMoveEvent(QDragMoveEvent* event)
{
    if (dropFor(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ParzelloMain::dropEvent(QDropEvent* event)
{
    const std::optional<QString> file = dropFor(event);
    if (!file) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QString path = QDir::toNativeSeparators(*file);
    const bool folder = statusOf(*file, true).kind == FileKind::Directory;
    if (folder && PageControl1->currentIndex() == 1)
        TabSheet2->chooseTargetFolder(path);
    else if (folder)
        TabSheet1->chooseTargetFolder(path);
    else if (PageControl1->currentIndex() == 1)
        TabSheet2->choosePart(path);
    else
        TabSheet1->chooseSource(path);
}

void ParzelloMain::showEvent(QShowEvent* event)
{
    // Where it was last, if that still fits a screen; else on the screen
    // with the cursor.
    if (!m_placed) {
        m_placed = true;
        placeOnScreen(*this, Preferences::windowGeometry());
    }
    QWidget::showEvent(event);
}

// Closing during a run asks first (RunController::mayClose); ended by a
// signal (logging out, kill) the window closes without asking.
void ParzelloMain::closeEvent(QCloseEvent* event)
{
    if (!m_runs->mayClose(endSignalArrived())) {
        event->ignore();
        return;
    }
    m_runs->closeDown();
    Preferences::setWindowGeometry(geometry());
    event->accept();
}
