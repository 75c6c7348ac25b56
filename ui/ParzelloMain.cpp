// The main window's shell: start-up, languages, pages, tool bar, dialogs.
#include "ParzelloMain.h"

#include "AccessibleNames.h"
#include "CatalogueApplier.h"
#include "ErrorText.h"
#include "Info.h"
#include "QtTranslations.h"
#include "RunWorker.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTimer>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>

ParzelloMain::ParzelloMain(QWidget* parent)
    : QWidget(parent), m_dialogs(std::make_unique<QtDialogPort>())
{
    buildControls();
    // The German texts are the designed ones; the locale may then pick English.
    applyCatalogue(this, objectName(), mainCatalogue(), Language::German);
    ComboBoxBYTE->setCurrentIndex(1);
    m_openDialog->setProperty("initialDir", QDir::homePath());
    m_worker = new RunWorker(this);
    connectHandlers();
    connect(&m_dispatcher, &LanguageDispatcher::languageChanged, this, &ParzelloMain::applyLanguage);
    m_dispatcher.setActiveLanguage(startupLanguage(QLocale()));
    installQtTranslation(m_dispatcher.activeLanguage());
    translatePresets();
    nameButtonsForScreenReaders(this);
    fitToFont();
    setAcceptDrops(true);
    EditFNT->setFocus();
}

ParzelloMain::~ParzelloMain()
{
    m_closing = true;
    m_worker->stopAndWait();
}

void ParzelloMain::connectHandlers()
{
    connect(ButtonFNT, &QPushButton::clicked, this, &ParzelloMain::ButtonFNTClick);
    EditFNT->installEventFilter(this);
    connect(EditMAX, &QLineEdit::textChanged, this, &ParzelloMain::EditMAXChange);
    connect(ComboBoxBYTE, &QComboBox::activated, this, &ParzelloMain::ComboBoxBYTEChange);
    connect(ToolButtonGOS, &QToolButton::clicked, this, &ParzelloMain::BitBtnGOClick);
    connect(ButtonFNK, &QPushButton::clicked, this, &ParzelloMain::ButtonFNKClick);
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
    translatePresets();
    nameButtonsForScreenReaders(this);
    // A run that has ended keeps its percentage, with no time left.
    if (ProgressBar1->isTextVisible())
        ProgressBar1->setFormat(isRunning() ? progressText()
                                            : GetTextOrDefault(QStringLiteral("IDS_47")).arg(ProgressBar1->value()));
}

// Every message box of the window goes through here. An error box whose
// caption carries an error number ("Fehler 28") says below its text what the
// number means, so each error message explains itself.
DialogPort::Answer ParzelloMain::message(const QString& text, const QString& caption, DialogPort::Icon icon,
                                         DialogPort::Buttons buttons, const QString& informative)
{
    const QScopedValueRollback<int> quiet(m_windowMovesFocus, m_windowMovesFocus + 1);
    const Language language = m_dispatcher.activeLanguage();
    const auto button = [language](const char* key) {
        return mainCatalogue().text(Section::DlgsCaptions, QString::fromLatin1(key), language);
    };
    DialogPort::Message shown{text, caption, icon, buttons, informative};
    if (icon == DialogPort::Icon::Error && shown.informative.isEmpty()) {
        if (const std::optional<int> error = errorNumberInCaption(caption, language))
            shown.informative = errorMeaning(*error, language);
    }
    return m_dialogs->showMessage(this, shown, {button("OK"), button("Yes"), button("No")});
}

QString ParzelloMain::errorCaption(int error) const
{
    return errorCaptionFor(error, m_dispatcher.activeLanguage());
}

// A named pipe, device or socket where a file was expected. The text says
// why; an error number would add nothing to it.
void ParzelloMain::showNotRegular(const QString& name)
{
    message(GetTextOrDefault(QStringLiteral("IDS_40")) + name + u'\'',
            GetTextOrDefault(QStringLiteral("IDS_3")).trimmed(), DialogPort::Icon::Error);
}

// The shared open dialog starts in the home folder, then where the user
// last picked a file.
std::optional<QString> ParzelloMain::runOpenDialog(const QString& filter)
{
    const QScopedValueRollback<int> quiet(m_windowMovesFocus, m_windowMovesFocus + 1);
    m_openDialog->setProperty("filter", filter);
    const std::optional<QString> chosen = m_dialogs->chooseFile(
        this, {m_openDialog->property("title").toString(), filter, m_openDialog->property("initialDir").toString()});
    if (chosen)
        m_openDialog->setProperty("initialDir", QFileInfo(*chosen).absolutePath());
    return chosen;
}

// The cursor stays on the page tabs: a field that took it would check itself
// when left, and the user only looked at the other page.
void ParzelloMain::PageControl1Change(int index)
{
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
