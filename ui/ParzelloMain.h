#pragma once

#include "CopyRange.h"
#include "DesktopSignals.h"
#include "DialogPort.h"
#include "PageHost.h"
#include "RunProgress.h"
#include "RunResult.h"
#include "SplitJob.h"
#include "Text.h"
#include "VolumeProbe.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class Anchors;
class JoinPage;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QProgressBar;
class QTabWidget;
class QTimer;
class QToolButton;
class RunWorker;
class SplitPage;

// The main window: the tool bar, the split and join pages, the progress
// bar, and the worker that runs what a page hands over.
class ParzelloMain : public QWidget, private PageHost {
    Q_OBJECT
public:
    explicit ParzelloMain(QWidget* parent = nullptr);
    ~ParzelloMain() override;

    // Tests answer the window's message boxes and file dialogs through this.
    void setDialogPort(std::unique_ptr<DialogPort> port);
    // Tests record the file manager and notifications instead of starting them.
    void setDesktopSignals(std::unique_ptr<DesktopSignals> desktop) { m_desktop = std::move(desktop); }

    // How runs copy; tests slow them down with a tiny buffer.
    void setCopyOptions(const CopyOptions& options) { m_copyOptions = options; }
    // Which file systems runs see; tests stand in a FAT drive or a full one.
    void setVolumes(std::shared_ptr<const VolumeProbe> volumes) { m_volumes = std::move(volumes); }

    bool isRunning() const;

    // Opens a file named on the command line: a part on the join page, any
    // other file on the split page (relative names from the current folder).
    void openFile(const QString& path);

    // The progress bar's text at this moment ("37 % – noch 0:42").
    QString progressText() const;
    void setProgressClock(RunProgress::Clock clock) { m_progress = RunProgress(std::move(clock)); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What the pages ask of the window.
    DialogPort::Answer showNotice(const Notice& notice) override;
    std::optional<QString> chooseFile(const QString& filter, Page page) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) override;
    std::optional<qint64> askNumber(const DialogPort::NumberRequest& request) override;
    void rememberPartSize(qint64 number, int unitIndex, int presetIndex) override;
    Language language() const override { return m_dispatcher.activeLanguage(); }
    bool isBusy() const override { return isRunning() || m_closing; }
    bool movesFocus() const override { return m_windowMovesFocus > 0; }

    void BitBtnGOClick();
    void BitBtnGOKClick();
    void PageControl1Change(int index);
    void ToolButtonENDClick();
    void ToolButtonDClick();
    void ToolButtonENClick();
    void ToolButton1Click();
    void ToolButtonSTOPClick();

    QString GetTextOrDefault(Text key) const;
    void buildControls();
    void connectHandlers();
    void applyLanguage(Language language);
    void fitToFont();
    void placeOnScreen();
    void showLanguageButtons();
    void showFinish(const Notice& notice, const QString& folder);
    void updateStartButtons();
    std::optional<QString> dropFor(const QDropEvent* event) const;

    void beginRun(bool split);
    void showProgress(int percent);
    // The bar shows nothing of a run that is past.
    void clearProgress();
    QString endedProgressText() const;
    void endRun(const RunResult& result);

    std::unique_ptr<DialogPort> m_dialogs;
    std::unique_ptr<DesktopSignals> m_desktop;
    bool m_placed = false;              // placed on a screen at the first show
    LanguageDispatcher m_dispatcher;
    RunWorker* m_worker = nullptr;
    QObject* m_openDialog = nullptr;    // the shared file dialog's title, filter and folder
    CopyOptions m_copyOptions;
    std::shared_ptr<const VolumeProbe> m_volumes;
    // The run in progress, or the last one: what its end needs to know.
    struct RunState {
        bool isSplit = true;
        bool stopped = false;        // it ended without finishing
        QString destination;         // the file a join writes (in the target folder, if one is set)
        QPointer<QWidget> focusBefore; // gets the cursor back when the run ends
    };
    RunState m_run;
    bool m_closing = false;
    bool m_askingToClose = false;       // the question whether to stop a run and close is open
    std::optional<RunResult> m_heldEnd; // a run's end that came while that question was open
    int m_windowMovesFocus = 0;         // the window itself moves the focus: no field handler runs
    RunProgress m_progress;
    QTimer* m_progressTimer = nullptr;  // counts the time left down between percentages
    Anchors* m_windowAnchors = nullptr; // the tool bar, tabs and progress bar at their designed places

    QWidget* ToolBar1 = nullptr;
    QToolButton* ToolButtonEND = nullptr;
    QToolButton* ToolButtonGOS = nullptr;
    QToolButton* ToolButtonGOK = nullptr;
    QToolButton* ToolButtonSTOP = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButtonD = nullptr;
    QToolButton* ToolButtonEN = nullptr;
    QTabWidget* PageControl1 = nullptr;
    SplitPage* TabSheet1 = nullptr;
    JoinPage* TabSheet2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};
