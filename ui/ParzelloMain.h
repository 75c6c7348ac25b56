#pragma once

#include "CopyRange.h"
#include "DesktopSignals.h"
#include "DialogPort.h"
#include "PageHost.h"
#include "RunProgress.h"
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
class QToolButton;
class RunController;
class SplitPage;

// The main window's shell: the tool bar, the split and join pages, the
// language and the window's dialogs. What a page hands over runs through
// the RunController, which owns the progress bar while it runs.
class ParzelloMain : public QWidget, private PageHost {
    Q_OBJECT
public:
    explicit ParzelloMain(QWidget* parent = nullptr);
    ~ParzelloMain() override;

    // Tests answer the window's message boxes and file dialogs through this.
    void setDialogPort(std::unique_ptr<DialogPort> port);
    // Tests record the file manager and notifications instead of starting them.
    void setDesktopSignals(std::unique_ptr<DesktopSignals> desktop);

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
    void setProgressClock(RunProgress::Clock clock);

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
    bool isBusy() const override;
    bool movesFocus() const override { return m_windowMovesFocus > 0; }

    void BitBtnGOClick();
    void BitBtnGOKClick();
    void PageControl1Change(int index);
    void ToolButtonENDClick();
    void ToolButtonDClick();
    void ToolButtonENClick();
    void ToolButton1Click();
    void ToolButtonSTOPClick();
    void startCheck(const QString& baseName);

    QString GetTextOrDefault(Text key) const;
    void buildControls();
    void connectHandlers();
    void applyLanguage(Language language);
    void fitToFont();
    void showLanguageButtons();
    void updateStartButtons();
    void lockForRun(bool running);
    std::optional<QString> dropFor(const QDropEvent* event) const;

    std::unique_ptr<DialogPort> m_dialogs;
    bool m_placed = false;              // placed on a screen at the first show
    LanguageDispatcher m_dispatcher;
    RunController* m_runs = nullptr;
    QObject* m_openDialog = nullptr;    // the shared file dialog's title, filter and folder
    CopyOptions m_copyOptions;
    std::shared_ptr<const VolumeProbe> m_volumes;
    QPointer<QWidget> m_focusBeforeRun; // gets the cursor back when the run ends
    int m_windowMovesFocus = 0;         // the window itself moves the focus: no field handler runs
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
