#pragma once

#include "JoinStart.h"
#include "Text.h"
#include "SetFindings.h"

#include <QWidget>
#include <memory>
#include <optional>

class FieldLeaveWatch;
class PageHost;
class QLabel;
class QLineEdit;
class QCheckBox;
class QPushButton;
class TargetFolderField;

// The join page: a set chosen by one of its parts, and what it adds up to.
// It hands the window a join of exactly the set it shows, and Check.
class JoinPage : public QWidget {
    Q_OBJECT
public:
    explicit JoinPage(PageHost& host, QWidget* parent = nullptr);

    // A set with a gap is shown, but never joined: the page says why.
    bool startAllowed() const { return m_shown.totalSize > 0 && !m_findings.hasGap(); }

    // Start pressed: the join to run, or nothing when the page refused,
    // redrew a changed set or the user declined to replace the result.
    std::optional<JoinRequest> startRequest(const CopyOptions& copy, std::shared_ptr<const VolumeProbe> volumes);

    // A part named from outside the page (a drop, the command line), as if
    // picked in the dialog.
    void choosePart(const QString& part);
    // A folder named from outside the page (a drop): the result goes there.
    void chooseTargetFolder(const QString& folder);
    void setLocked(bool locked);
    // The set shown is gone (its parts were deleted after a join): the page
    // shows none and offers no Start.
    void forgetSet();
    // The survey line in the window's language.
    void retranslate();

signals:
    void startAllowedChanged();
    // The page shows another set, or none: what was shown of a run is past.
    void surveyShown();
    // Check pressed: the window reads the set of baseName against its
    // checksum file, as a run.
    void checkRequested(const QString& baseName);

private:
    void buildControls();
    QString text(Text key) const;

    void ButtonFNKClick();
    void EditFNKExit();
    bool showSurvey(const SetSurvey& survey);
    void showFindings();
    void showNoSet();
    // The set's checksum file as the page shows it: its line and Check.
    void showChecksums();

    PageHost& m_host;
    SetSurvey m_shown;
    SetFindings m_findings;
    QString m_surveyedText; // the field's text its last survey was for
    FieldLeaveWatch* m_leaveWatch = nullptr;

    QLabel* Label1 = nullptr;
    QLineEdit* EditFNK = nullptr;
    QPushButton* ButtonFNK = nullptr;
    TargetFolderField* m_target = nullptr; // LabelDIRK, EditDIRK, ButtonDIRK
    QCheckBox* CheckBoxDELK = nullptr;
    QLabel* LabelPRTK = nullptr;
    QLabel* LabelSetFindings = nullptr; // gaps, odd-sized and empty parts
    QLabel* LabelSUMSK = nullptr;       // the set has a checksum file, listing so many parts
    QPushButton* ButtonCHECK = nullptr; // the set read against its checksum file, nothing written
    qint64 m_listedParts = 0;           // what the checksum file lists; 0: none, or unreadable
};
