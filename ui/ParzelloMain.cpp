// The main window's shell: start-up, languages, tool bar, dialogs, runs.
#include "ParzelloMain.h"

#include "AccessibleNames.h"
#include "CatalogueApplier.h"
#include "FileDrops.h"
#include "Info.h"
#include "JoinPage.h"
#include "PartSet.h"
#include "QtTranslations.h"
#include "RunReport.h"
#include "RunWorker.h"
#include "SplitPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLocale>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

ParzelloMain::ParzelloMain(QWidget* parent)
    : QWidget(parent), m_dialogs(std::make_unique<QtDialogPort>())
{
    buildControls();
    // The German texts are the designed ones; the locale may then pick English.
    applyCatalogue(this, objectName(), mainCatalogue(), Language::German);
    TabSheet1->selectDefaultUnit();
    m_openDialog->setProperty("initialDir", QDir::homePath());
    m_worker = new RunWorker(this);
    connectHandlers();
    connect(&m_dispatcher, &LanguageDispatcher::languageChanged, this, &ParzelloMain::applyLanguage);
    m_dispatcher.setActiveLanguage(startupLanguage(QLocale()));
    installQtTranslation(m_dispatcher.activeLanguage());
    TabSheet1->translatePresets();
    nameButtonsForScreenReaders(this);
    fitToFont();
    setAcceptDrops(true);
    TabSheet1->focusSourceField();
}

ParzelloMain::~ParzelloMain()
{
    m_closing = true;
    m_worker->stopAndWait();
}

void ParzelloMain::connectHandlers()
{
    connect(TabSheet1, &SplitPage::startAllowedChanged, this, &ParzelloMain::updateStartButtons);
    connect(TabSheet2, &JoinPage::startAllowedChanged, this, &ParzelloMain::updateStartButtons);
    connect(TabSheet1, &SplitPage::sourceMeasured, this, &ParzelloMain::clearProgress);
    connect(TabSheet2, &JoinPage::surveyShown, this, &ParzelloMain::clearProgress);
    connect(ToolButtonGOS, &QToolButton::clicked, this, &ParzelloMain::BitBtnGOClick);
    connect(ToolButtonGOK, &QToolButton::clicked, this, &ParzelloMain::BitBtnGOKClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, &ParzelloMain::PageControl1Change);
    connect(ToolButtonEND, &QToolButton::clicked, this, &ParzelloMain::ToolButtonENDClick);
    connect(ToolButtonD, &QToolButton::clicked, this, &ParzelloMain::ToolButtonDClick);
    connect(ToolButtonEN, &QToolButton::clicked, this, &ParzelloMain::ToolButtonENClick);
    connect(ToolButton1, &QToolButton::clicked, this, &ParzelloMain::ToolButton1Click);
    connect(ToolButtonSTOP, &QToolButton::clicked, this, &ParzelloMain::ToolButtonSTOPClick);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &ParzelloMain::ToolButtonSTOPClick);
    connect(m_worker, &RunWorker::percentChanged, this, &ParzelloMain::showProgress);
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(1000);
    connect(m_progressTimer, &QTimer::timeout, this, [this] { showProgress(m_progress.percent()); });
    connect(m_worker, &RunWorker::finished, this, &ParzelloMain::endRun);
}

void ParzelloMain::setDialogPort(std::unique_ptr<DialogPort> port)
{
    m_dialogs = std::move(port);
}

QString ParzelloMain::GetTextOrDefault(const QString& key) const
{
    return ::GetTextOrDefault(key, m_dispatcher.activeLanguage());
}

bool ParzelloMain::isRunning() const
{
    return m_worker->isRunning();
}

void ParzelloMain::applyLanguage(Language language)
{
    applyCatalogue(this, objectName(), mainCatalogue(), language);
    installQtTranslation(language);
    TabSheet1->translatePresets();
    nameButtonsForScreenReaders(this);
    // A run that has ended keeps its percentage, with no time left.
    if (ProgressBar1->isTextVisible())
        ProgressBar1->setFormat(isRunning() ? progressText() : endedProgressText());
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

// The shared open dialog starts in the home folder, then where the user
// last picked a file.
std::optional<QString> ParzelloMain::chooseFile(const QString& filter)
{
    const QScopedValueRollback<int> quiet(m_windowMovesFocus, m_windowMovesFocus + 1);
    m_openDialog->setProperty("filter", filter);
    const std::optional<QString> chosen = m_dialogs->chooseFile(
        this, {m_openDialog->property("title").toString(), filter, m_openDialog->property("initialDir").toString()});
    if (chosen)
        m_openDialog->setProperty("initialDir", QFileInfo(*chosen).absolutePath());
    return chosen;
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
    if (!isRunning())
        clearProgress();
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
}

void ParzelloMain::ToolButtonENClick()
{
    m_dispatcher.setActiveLanguage(Language::English);
}

void ParzelloMain::ToolButton1Click()
{
    TFormInfo info(m_dispatcher);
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
    const bool exists = file.exists();
    const bool part = looksLikePartName(file.fileName()) && !file.isDir();
    PageControl1->setCurrentIndex(part ? 1 : 0);
    if (exists)
        m_openDialog->setProperty("initialDir", file.absolutePath());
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
// join page, exactly as if it had been chosen in the dialog.
std::optional<QString> ParzelloMain::dropFor(const QDropEvent* event) const
{
    if (isRunning())
        return std::nullopt;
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
    if (PageControl1->currentIndex() == 1)
        TabSheet2->choosePart(path);
    else
        TabSheet1->chooseSource(path);
}

// Closing the window stops a run and waits for its thread; no notice then.
void ParzelloMain::closeEvent(QCloseEvent* event)
{
    const bool wasRunning = isRunning();
    m_closing = true;
    m_worker->stopAndWait();
    if (wasRunning)
        QApplication::restoreOverrideCursor();
    event->accept();
}
