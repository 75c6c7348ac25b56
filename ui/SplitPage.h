#pragma once

#include "PartSizing.h"
#include "SplitStart.h"

#include <QWidget>
#include <optional>

class FieldLeaveWatch;
class PageHost;
class QAction;
class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TargetFolderField;

// The split page: the source, its size, the part size and the part count.
// It measures what the user names and hands the window a split to run.
class SplitPage : public QWidget {
    Q_OBJECT
public:
    explicit SplitPage(PageHost& host, QWidget* parent = nullptr);

    // The figures the page shows, of the file last measured.
    struct Figures {
        qint64 TotalSize = 0;
        qint64 MaxPartSize = 0;
        qint64 PartCount = 0;
        QString analysedName;
    };
    bool startAllowed() const;

    // Start pressed: the split to run, or nothing when the page refused
    // (it has told the user why) or only redrew changed figures.
    std::optional<SplitRequest> startRequest(const CopyOptions& copy, std::shared_ptr<const VolumeProbe> volumes);

    // A source named from outside the page (a drop, the command line): as
    // if picked in the dialog, or only written into the field.
    void chooseSource(const QString& name);
    void nameSource(const QString& name);
    // A folder named from outside the page (a drop): the parts go there.
    void chooseTargetFolder(const QString& folder);
    // A preset named from outside the page (the command line), by its place
    // in the preset menu.
    void choosePreset(int index);

    // The designed unit, kB, once the unit list holds its texts.
    void selectDefaultUnit();
    void focusSourceField();
    // Every text the page shows, computed ones included, in the window's language.
    void retranslate();
    // A part size remembered from an earlier start: shown now, and kept by
    // the first analysis instead of its proposal.
    void restorePartSize(const QString& fieldText, int unitIndex);
    // The fields and "..." are locked while a run reads them.
    void setLocked(bool locked);

signals:
    void startAllowedChanged();
    // The page measured another source: what was shown of a run is past.
    void sourceMeasured();

private:
    void buildControls();
    void buildPresets();
    QString text(const char* key) const;

    void ButtonFNTClick();
    void EditFNTExit();
    void AnalyseSource();
    void EditMAXChange();
    void ComboBoxBYTEChange();
    void UpdatePartCount();
    void PresetChosen(qint64 megabytes);
    void EqualPartsChosen();
    void showHints();

    bool isLastAnalysed(const QString& name) const;
    void showMeasured(const QString& name, qint64 size);
    void showRefusal(const RunResult& refusal);
    void showSourceSize();

    PageHost& m_host;
    Figures m_figures;
    FieldLeaveWatch* m_sourceLeaveWatch = nullptr;
    bool m_keepRestoredSize = false;   // the next analysis keeps the remembered size
    // "Into N equal parts" last gave this, for the size still in the field.
    std::optional<std::pair<EqualParts, qint64>> m_equalParts;

    QLabel* LabelFNT = nullptr;
    QLineEdit* EditFNT = nullptr;
    QPushButton* ButtonFNT = nullptr;
    TargetFolderField* m_target = nullptr; // LabelDIRT, EditDIRT, ButtonDIRT
    QLabel* LabelFS = nullptr;
    QLabel* LabelMAX = nullptr;
    QLineEdit* EditMAX = nullptr;
    QComboBox* ComboBoxBYTE = nullptr;
    QToolButton* ToolButtonPRESET = nullptr;
    QLabel* LabelPRTT = nullptr;
    QLabel* m_partSizeLine = nullptr; // the size as read, or why the whole file is one part
    QLabel* m_hintLines = nullptr;    // the source is a part; what N equal parts gave
    QCheckBox* CheckBoxSUMS = nullptr; // write the set's checksum file
    QAction* m_equalPartsAction = nullptr;
};
