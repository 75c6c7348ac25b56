#pragma once

#include "PartSizing.h"
#include "SplitStart.h"
#include "Text.h"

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
    // (it has told the user why), only redrew changed figures, or the user
    // declined to replace the set of that name in the target folder.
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
    // A part size remembered from an earlier start (a number in that unit,
    // and the preset it came from or -1): shown now, and kept for every
    // file chosen, as if the user had just set it.
    void restorePartSize(qint64 number, int unitIndex, int presetIndex);
    // The fields and "..." are locked while a run reads them.
    void setLocked(bool locked);

signals:
    void startAllowedChanged();
    // The page measured another source: what was shown of a run is past.
    void sourceMeasured();

private:
    void buildControls();
    void buildPresets();
    QString text(Text key) const;

    void ButtonFNTClick();
    void EditFNTExit();
    void AnalyseSource();
    void EditMAXChange();
    void ComboBoxBYTEChange();
    void UpdatePartCount();
    void PresetChosen(int index);
    void SizeSetByHand();
    void rememberPartSize();
    void showFieldNumber(qint64 number);
    void EqualPartsChosen();
    void showHints();

    bool isLastAnalysed(const QString& name) const;
    void showMeasured(const QString& name, qint64 size);
    void showRefusal(const RunResult& refusal);
    void showSourceSize();

    PageHost& m_host;
    Figures m_figures;
    FieldLeaveWatch* m_sourceLeaveWatch = nullptr;
    // The user set the size (typed, a unit, a preset, N equal parts, or last
    // time): another file keeps it and only its figures change.
    bool m_sizeChosen = false;
    int m_preset = -1; // the preset in force, by its place in PartPresets, until the size is set by hand
    QString m_enteredName; // the field's text as Enter last checked it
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
    QLabel* m_unitNote = nullptr;     // what kB and MB count
    QLabel* m_partSizeLine = nullptr; // the size as read, or why the whole file is one part
    QLabel* m_hintLines = nullptr;    // why the preset has its size; the source is a part; what N equal parts gave
    QCheckBox* CheckBoxSUMS = nullptr; // write the set's checksum file
    QAction* m_equalPartsAction = nullptr;
};
