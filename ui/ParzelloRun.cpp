// Starting, stopping and reporting split and join runs.
#include "ParzelloMain.h"

#include "JoinJob.h"
#include "PartSet.h"
#include "PartSizing.h"
#include "RunWorker.h"
#include "SplitJob.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

void ParzelloMain::BitBtnGOClick()
{
    if (isRunning() || !measureChangedSource())
        return;
    // Deleting the old set would delete the source itself under another name.
    if (const QString holder = setEntryHolding(EditFNT->text(), identityOf(EditFNT->text())); !holder.isEmpty()) {
        message(GetTextOrDefault(QStringLiteral("IDS_13")) + u'\n' + holder,
                GetTextOrDefault(QStringLiteral("IDS_14")), DialogPort::Icon::Error);
        return;
    }
    const SplitRequest request{EditFNT->text(), m_split.MaxPartSize, m_copyOptions, m_volumes};
    beginRun(true);
    m_worker->start([request](RunControl& control) { return splitFile(request, control); });
}

void ParzelloMain::BitBtnGOKClick()
{
    if (isRunning() || m_join.TotalSize <= 0)
        return;
    m_joinResult = EditFNK->text();
    // The set may have changed since the page showed it (split again, a
    // part added, the name edited): then show what is there now and start
    // nothing, so the user never gets a result other than the one shown.
    const SetSurvey now = surveySet(m_joinResult);
    if (!sameFigures({m_join.PartCount, m_join.TotalSize, m_join.Entries}, now)) {
        if (showJoinSurvey(now))
            message(GetTextOrDefault(QStringLiteral("IDS_41")), QString(), DialogPort::Icon::Information);
        return;
    }
    for (const RunResult& refusal : {joinTargetRefusal(m_joinResult, m_join.PartCount),
                                     missingPartRefusal(m_joinResult, now)}) {
        if (refusal.outcome != RunResult::Finished) {
            reportJoin(refusal);
            return;
        }
    }
    if (QFileInfo::exists(m_joinResult)
        && message(GetTextOrDefault(QStringLiteral("IDS_1")), GetTextOrDefault(QStringLiteral("IDS_4")),
                   DialogPort::Icon::Warning, DialogPort::Buttons::YesNo, m_joinResult)
               != DialogPort::Answer::Yes)
        return;
    JoinRequest request = joinRequestFor(m_joinResult, now, m_copyOptions);
    request.volumes = m_volumes;
    beginRun(false);
    m_worker->start([request](RunControl& control) { return joinParts(request, control); });
}

void ParzelloMain::ToolButtonSTOPClick()
{
    m_worker->requestStop();
}

// The fields and "..." buttons: a run reads its names and sizes at its start.
QList<QWidget*> ParzelloMain::lockedDuringRun() const
{
    return {EditFNT, EditMAX, ComboBoxBYTE, ToolButtonPRESET, ButtonFNT, EditFNK, ButtonFNK};
}

// While a run is in progress only the language, Info, Stop and Close react.
void ParzelloMain::beginRun(bool split)
{
    // Locking the field that has the cursor moves the cursor; no field
    // handler may run for that.
    const QScopedValueRollback<int> quiet(m_windowMovesFocus, m_windowMovesFocus + 1);
    m_focusBeforeRun = focusWidget();
    m_runIsSplit = split;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ToolButtonGOS->setEnabled(false);
    ToolButtonGOK->setEnabled(false);
    for (QWidget* control : lockedDuringRun())
        control->setEnabled(false);
    ToolButtonSTOP->show();
    m_progress.start();
    ProgressBar1->setTextVisible(true);
    showProgress(0);
    m_progressTimer->start();
}

QString ParzelloMain::progressText() const
{
    return m_progress.text(m_dispatcher.activeLanguage());
}

void ParzelloMain::showProgress(int percent)
{
    m_progress.setPercent(percent);
    ProgressBar1->setFormat(progressText());
    ProgressBar1->setValue(percent);
}

void ParzelloMain::endRun(const RunResult& result)
{
    if (m_closing)
        return;
    m_progressTimer->stop();
    ProgressBar1->setFormat(GetTextOrDefault(QStringLiteral("IDS_47")).arg(ProgressBar1->value()));
    // A long run ends while the user works elsewhere: the task bar says so.
    if (!isActiveWindow())
        QApplication::alert(this);
    QApplication::restoreOverrideCursor();
    {
        const QScopedValueRollback<int> quiet(m_windowMovesFocus, m_windowMovesFocus + 1);
        for (QWidget* control : lockedDuringRun())
            control->setEnabled(true);
        ToolButtonSTOP->hide();
        updateSplitStart();
        ToolButtonGOK->setEnabled(m_join.TotalSize > 0);
        if (m_focusBeforeRun && m_focusBeforeRun->isVisible())
            m_focusBeforeRun->setFocus(Qt::OtherFocusReason);
    }
    if (m_runIsSplit)
        reportSplit(result);
    else
        reportJoin(result);
}

namespace {
QString quotedName(const QString& start, const QString& name) { return start + name + u'\''; }

// The texts of a run refused or failed without an error number: the set
// changed, another run holds it, or the folder cannot take the result.
QString checkText(const ParzelloMain& w, const RunResult& result)
{
    switch (result.failure) {
    case RunResult::Changed:
        return quotedName(w.GetTextOrDefault(QStringLiteral("IDS_42")), result.fileName);
    case RunResult::InUse:
        return quotedName(w.GetTextOrDefault(QStringLiteral("IDS_43")), result.fileName);
    case RunResult::NoSpace:
        return w.GetTextOrDefault(QStringLiteral("IDS_44")) + groupedNumber(result.needed, QLocale()) + QStringLiteral(" > ")
               + groupedNumber(result.available, QLocale()) + w.GetTextOrDefault(QStringLiteral("IDS_5"));
    case RunResult::FatPartTooLarge:
        return w.GetTextOrDefault(QStringLiteral("IDS_45"));
    default:
        return {};
    }
}

// No space and a part size FAT cannot take name no file in their text: the
// file they refuse to write goes below it.
QString checkInformative(const RunResult& result)
{
    return result.failure == RunResult::NoSpace || result.failure == RunResult::FatPartTooLarge ? result.fileName
                                                                                                 : QString();
}
}

void ParzelloMain::reportSplit(const RunResult& result)
{
    const auto error = DialogPort::Icon::Error;
    switch (result.failure) {
    case RunResult::None:
        break;
    case RunResult::OpenSource: // nothing was started: no final notice
        message(GetTextOrDefault(QStringLiteral("IDS_2")), errorCaption(result.error), error);
        return;
    case RunResult::NotRegular:
        showNotRegular(result.fileName);
        return;
    case RunResult::TooManyParts:
        message(QString::number(result.parts) + u' ' + GetTextOrDefault(QStringLiteral("IDS_7"))
                    + GetTextOrDefault(QStringLiteral("IDS_38")),
                QString(), error);
        break;
    case RunResult::DeleteOldSet:
        message(GetTextOrDefault(QStringLiteral("IDS_13")) + u'\n' + result.fileName,
                GetTextOrDefault(QStringLiteral("IDS_14")), error);
        break;
    case RunResult::CreatePart:
        message(quotedName(GetTextOrDefault(QStringLiteral("IDS_18")), result.fileName), errorCaption(result.error), error);
        break;
    case RunResult::WriteFile:
        message(quotedName(GetTextOrDefault(QStringLiteral("IDS_20")), result.fileName), errorCaption(result.error), error);
        break;
    case RunResult::Changed:
    case RunResult::InUse:
    case RunResult::NoSpace:
    case RunResult::FatPartTooLarge:
        message(checkText(*this, result), QString(), error, DialogPort::Buttons::Ok, checkInformative(result));
        break;
    default:
        message(quotedName(GetTextOrDefault(QStringLiteral("IDS_39")), result.fileName), errorCaption(result.error), error);
        break;
    }
    if (result.outcome == RunResult::Finished)
        message(GetTextOrDefault(QStringLiteral("IDS_23")), QString(), DialogPort::Icon::Information);
    else
        message(GetTextOrDefault(QStringLiteral("IDS_22")), QString(), DialogPort::Icon::Warning);
}

void ParzelloMain::reportJoin(const RunResult& result)
{
    const auto error = DialogPort::Icon::Error;
    const char* start = nullptr;
    switch (result.failure) {
    case RunResult::None:
        if (result.outcome == RunResult::Finished)
            message(m_joinResult, GetTextOrDefault(QStringLiteral("IDS_37")), DialogPort::Icon::Information);
        else
            message(GetTextOrDefault(QStringLiteral("IDS_22")), QString(), DialogPort::Icon::Warning);
        return;
    case RunResult::Changed:
    case RunResult::InUse:
    case RunResult::NoSpace:
    case RunResult::FatPartTooLarge:
        message(checkText(*this, result), QString(), error, DialogPort::Buttons::Ok, checkInformative(result));
        return;
    case RunResult::NotRegular:
        showNotRegular(result.fileName);
        return;
    case RunResult::CreateResult: start = "IDS_30"; break;
    case RunResult::OpenPart: start = "IDS_35"; break;
    case RunResult::ReadFile: start = "IDS_39"; break;
    default: start = "IDS_20"; break;
    }
    message(quotedName(GetTextOrDefault(QString::fromLatin1(start)), result.fileName), errorCaption(result.error), error);
}
