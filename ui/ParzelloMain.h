#pragma once

#include "CopyRange.h"
#include "DialogPort.h"
#include "PartSet.h"
#include "RunProgress.h"
#include "RunResult.h"
#include "TextCatalogue.h"
#include "VolumeProbe.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class Anchors;
class QComboBox;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class RunWorker;
class SysFile;

// The main window: tool bar, split page, join page, progress bar.
class ParzelloMain : public QWidget {
    Q_OBJECT
public:
    explicit ParzelloMain(QWidget* parent = nullptr);
    ~ParzelloMain() override;

    // Tests answer the window's message boxes and file dialogs through this.
    void setDialogPort(std::unique_ptr<DialogPort> port);
    DialogPort& dialogPort() { return *m_dialogs; }

    // How runs copy; tests slow them down with a tiny buffer.
    void setCopyOptions(const CopyOptions& options) { m_copyOptions = options; }
    // Which file systems runs see; tests stand in a FAT drive or a full one.
    void setVolumes(std::shared_ptr<const VolumeProbe> volumes) { m_volumes = std::move(volumes); }

    LanguageDispatcher& dispatcher() { return m_dispatcher; }
    QString GetTextOrDefault(const QString& key) const;
    bool isRunning() const;

    // Opens a file named on the command line: a part on the join page, any
    // other file on the split page (relative names from the current folder).
    void openFile(const QString& path);

    // The split page's figures, and the join page's own.
    struct SplitState {
        qint64 TotalSize = 0;
        qint64 MaxPartSize = 0;
        qint64 PartCount = 0;
        QString analysedName;
    };
    struct JoinState {
        qint64 PartCount = 0;
        qint64 TotalSize = 0;
        QList<SetEntry> Entries; // each part as the page showed it
    };
    const SplitState& splitState() const { return m_split; }
    const JoinState& joinState() const { return m_join; }

    // Handlers, named after their controls.
    void ButtonFNTClick();
    void EditFNTExit();
    qint64 AnalyseSource();
    void EditMAXChange();
    void ComboBoxBYTEChange();
    qint64 UpdatePartCount();
    void BitBtnGOClick();
    void ButtonFNKClick();
    void BitBtnGOKClick();
    void PageControl1Change(int index);
    void ToolButtonENDClick();
    void ToolButtonDClick();
    void ToolButtonENClick();
    void ToolButton1Click();
    void ToolButtonSTOPClick();
    // A part size preset chosen from the menu right of the unit list.
    void PresetChosen(int megabytes);

    // The progress bar's text at this moment ("37 % – noch 0:42").
    QString progressText() const;
    void setProgressClock(RunProgress::Clock clock) { m_progress = RunProgress(std::move(clock)); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void applyLanguage(Language language);
    void fitToFont();
    void buildPresets();
    void translatePresets();
    void showProgress(int percent);

    DialogPort::Answer message(const QString& text, const QString& caption, DialogPort::Icon icon,
                               DialogPort::Buttons buttons = DialogPort::Buttons::Ok,
                               const QString& informative = QString());
    QString errorCaption(int error) const;
    void showNotRegular(const QString& name);
    std::optional<QString> runOpenDialog(const QString& filter);

    bool openSource(SysFile& source, const QString& name);
    void showSourceSize();
    void updateSplitStart();
    bool isLastAnalysed(const QString& name) const;
    void runPendingSourceCheck();
    bool measureChangedSource();
    void missingFile(const QString& name);
    void surveyChosenPart(const QString& firstPart);
    bool showJoinSurvey(const SetSurvey& survey);
    std::optional<QString> dropFor(const QDropEvent* event) const;

    QList<QWidget*> lockedDuringRun() const;
    void beginRun(bool split);
    void endRun(const RunResult& result);
    void reportSplit(const RunResult& result);
    void reportJoin(const RunResult& result);

    std::unique_ptr<DialogPort> m_dialogs;
    LanguageDispatcher m_dispatcher;
    RunWorker* m_worker = nullptr;
    QObject* m_openDialog = nullptr;
    SplitState m_split;
    JoinState m_join;
    CopyOptions m_copyOptions;
    std::shared_ptr<const VolumeProbe> m_volumes;
    bool m_runIsSplit = true;
    bool m_closing = false;
    int m_windowMovesFocus = 0;         // the window itself moves the focus: no field handler runs
    bool m_sourceCheckPending = false;
    QPointer<QWidget> m_focusBeforeRun;
    RunProgress m_progress;
    QTimer* m_progressTimer = nullptr;   // counts the time left down between percentages
    Anchors* m_windowAnchors = nullptr;   // gets the cursor back when the run ends  // the source field was left by a click still in progress
    QString m_joinResult;

    QWidget* ToolBar1 = nullptr;
    QToolButton* ToolButtonEND = nullptr;
    QToolButton* ToolButtonGOS = nullptr;
    QToolButton* ToolButtonGOK = nullptr;
    QToolButton* ToolButtonSTOP = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButtonD = nullptr;
    QToolButton* ToolButtonEN = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QLabel* LabelFNT = nullptr;
    QLineEdit* EditFNT = nullptr;
    QPushButton* ButtonFNT = nullptr;
    QLabel* LabelFS = nullptr;
    QLabel* LabelMAX = nullptr;
    QLineEdit* EditMAX = nullptr;
    QComboBox* ComboBoxBYTE = nullptr;
    QToolButton* ToolButtonPRESET = nullptr;
    QLabel* LabelPRTT = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* EditFNK = nullptr;
    QPushButton* ButtonFNK = nullptr;
    QLabel* LabelPRTK = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};
