// The join page: choosing a set by its first part, and what it adds up to.
#include "ParzelloMain.h"

#include "PartSet.h"
#include "PartSizing.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

// A cancelled dialog leaves the previous survey as it was.
void ParzelloMain::ButtonFNKClick()
{
    if (const std::optional<QString> chosen = runOpenDialog(GetTextOrDefault(QStringLiteral("IDS_24"))))
        surveyChosenPart(QDir::toNativeSeparators(*chosen));
}

void ParzelloMain::surveyChosenPart(const QString& firstPart)
{
    const QString base = firstPart.size() > PartSuffixLength ? firstPart.chopped(PartSuffixLength) : QString();
    EditFNK->setText(base);
    showJoinSurvey(surveySet(base));
}

// The page keeps what it shows; Start joins only what is still that. False
// when the set holds something that is not a file and was not shown.
bool ParzelloMain::showJoinSurvey(const SetSurvey& survey)
{
    for (const SetEntry& entry : survey.entries) {
        if (entry.kind == SetEntry::Other) { // a set with a pipe or device in it is never joined
            m_join = {};
            LabelPRTK->hide();
            ToolButtonGOK->setEnabled(false);
            showNotRegular(entry.path);
            return false;
        }
    }
    m_join.PartCount = survey.count;
    m_join.TotalSize = survey.totalSize;
    m_join.Entries = survey.entries;
    LabelPRTK->setText(QString::number(m_join.PartCount) + GetTextOrDefault(QStringLiteral("IDS_26"))
                       + groupedNumber(m_join.TotalSize, QLocale()) + GetTextOrDefault(QStringLiteral("IDS_28")));
    LabelPRTK->show();
    ToolButtonGOK->setEnabled(!isRunning() && m_join.TotalSize > 0);
    return true;
}
