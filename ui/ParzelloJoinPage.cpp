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

// The page keeps what it shows; Start joins only what is still that.
void ParzelloMain::showJoinSurvey(const SetSurvey& survey)
{
    m_join.PartCount = survey.count;
    m_join.TotalSize = survey.totalSize;
    m_join.Entries = survey.entries;
    LabelPRTK->setText(QString::number(m_join.PartCount) + GetTextOrDefault(QStringLiteral("IDS_26"))
                       + groupedNumber(m_join.TotalSize, QLocale()) + GetTextOrDefault(QStringLiteral("IDS_28")));
    LabelPRTK->show();
    ToolButtonGOK->setEnabled(!isRunning() && m_join.TotalSize > 0);
}
