// The split page: choosing and measuring the source, the part size and count.
#include "ParzelloMain.h"

#include "PartSizing.h"
#include "SysFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

void ParzelloMain::ButtonFNTClick()
{
    // "..." clicked while the cursor was in the source field: leaving the
    // field is checked first (its notice, or the analysis), then the dialog opens.
    runPendingSourceCheck();
    if (const std::optional<QString> chosen = runOpenDialog(QString())) {
        EditFNT->setText(QDir::toNativeSeparators(*chosen));
        AnalyseSource();
    }
}

// Leaving the source field for another control of this window checks it.
// Nothing else does: a message box or another program taking the focus, the
// window locking its fields for a run or closing, or a page switch hiding the
// field. A click moves the focus when the mouse button goes down; the check
// waits until the click is over, so a notice never swallows the click.
bool ParzelloMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditFNT && event->type() == QEvent::FocusOut && !isRunning() && !m_closing
        && m_windowMovesFocus == 0 && EditFNT->isVisible()) {
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            break;
        case Qt::MouseFocusReason:
            if (!m_sourceCheckPending) {
                m_sourceCheckPending = true;
                qApp->installEventFilter(this);
            }
            break;
        default:
            EditFNTExit();
        }
    } else if (m_sourceCheckPending && event->type() == QEvent::MouseButtonRelease) {
        QMetaObject::invokeMethod(this, &ParzelloMain::runPendingSourceCheck, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void ParzelloMain::runPendingSourceCheck()
{
    if (!m_sourceCheckPending)
        return;
    m_sourceCheckPending = false;
    qApp->removeEventFilter(this);
    if (!isRunning() && !m_closing)
        EditFNTExit();
}

// Only another file, or the same file at another size, is analysed again:
// the size and unit the user set for this one stay.
void ParzelloMain::EditFNTExit()
{
    const QString name = EditFNT->text();
    if (name.isEmpty() || !QFileInfo::exists(name))
        message(GetTextOrDefault(QStringLiteral("IDS_0")), QString(), DialogPort::Icon::Information);
    else if (!isLastAnalysed(name))
        AnalyseSource();
}

bool ParzelloMain::isLastAnalysed(const QString& name) const
{
    if (m_split.analysedName.isEmpty())
        return false;
    const QFileInfo now(name), last(m_split.analysedName);
    const bool sameFile = name == m_split.analysedName
                          || (!now.canonicalFilePath().isEmpty() && now.canonicalFilePath() == last.canonicalFilePath());
    return sameFile && now.size() == m_split.TotalSize;
}

qint64 ParzelloMain::AnalyseSource()
{
    const QString name = EditFNT->text();
    SysFile source;
    if (!openSource(source, name))
        return 0;
    m_split.TotalSize = qMax<qint64>(0, source.size());
    m_split.MaxPartSize = m_split.TotalSize;
    m_split.analysedName = name;
    showSourceSize();

    const int unit = unitIndexFor(m_split.TotalSize);
    {
        const QSignalBlocker block(ComboBoxBYTE);
        ComboBoxBYTE->setCurrentIndex(unit);
    }
    {
        // Recomputed below even when the proposal equals the text already
        // there, so the count always belongs to this source and this unit.
        const QSignalBlocker block(EditMAX);
        EditMAX->setText(groupedNumber(proposedSize(m_split.TotalSize, unit), QLocale()));
    }
    EditMAXChange();
    return m_split.TotalSize;
}

// A source that cannot be opened leaves the page as it was; one that is not
// a regular file is never measured, and no earlier figures stay to be used.
bool ParzelloMain::openSource(SysFile& source, const QString& name)
{
    if (source.openRead(name))
        return true;
    if (source.notRegular()) {
        m_split = {};
        LabelFS->hide();
        LabelPRTT->hide();
        updateSplitStart();
        showNotRegular(name);
    } else {
        message(GetTextOrDefault(QStringLiteral("IDS_2")), errorCaption(source.error()), DialogPort::Icon::Error);
    }
    return false;
}

void ParzelloMain::showSourceSize()
{
    LabelFS->setText(groupedNumber(m_split.TotalSize, QLocale()) + GetTextOrDefault(QStringLiteral("IDS_5")));
    LabelFS->show();
}

void ParzelloMain::EditMAXChange()
{
    m_split.MaxPartSize = maxPartSizeFor(EditMAX->text(), qMax(0, ComboBoxBYTE->currentIndex()), m_split.TotalSize);
    UpdatePartCount();
}

void ParzelloMain::ComboBoxBYTEChange()
{
    EditMAXChange();
}

qint64 ParzelloMain::UpdatePartCount()
{
    m_split.PartCount = partCountFor(m_split.TotalSize, m_split.MaxPartSize);
    QString text = QString::number(m_split.PartCount) + u' ' + GetTextOrDefault(QStringLiteral("IDS_7"));
    if (m_split.PartCount > MaxPartCount)
        text += GetTextOrDefault(QStringLiteral("IDS_38"));
    LabelPRTT->setText(text);
    LabelPRTT->show();
    updateSplitStart();
    return m_split.PartCount;
}

// Start needs a measured source of at least one byte and at most 9999 parts.
void ParzelloMain::updateSplitStart()
{
    ToolButtonGOS->setEnabled(!isRunning() && m_split.TotalSize >= 1 && m_split.PartCount >= 1
                              && m_split.PartCount <= MaxPartCount);
}

// Start pressed right after typing a new name (tool buttons take no focus, so
// the field was never left): measure that file, keep the size shown on the page.
// The file measured before that changed its size since: show its new figures
// and start nothing, so the split never deletes an old set for a count the
// page did not show.
bool ParzelloMain::measureChangedSource()
{
    const bool sameName = EditFNT->text() == m_split.analysedName;
    if (sameName && QFileInfo(EditFNT->text()).size() == m_split.TotalSize)
        return true;
    SysFile source;
    if (!openSource(source, EditFNT->text()))
        return false;
    m_split.TotalSize = qMax<qint64>(0, source.size());
    m_split.analysedName = EditFNT->text();
    showSourceSize();
    EditMAXChange();
    if (sameName) {
        message(GetTextOrDefault(QStringLiteral("IDS_46")), QString(), DialogPort::Icon::Information);
        return false;
    }
    return ToolButtonGOS->isEnabled();
}
