// The split page: choosing and measuring the source, the part size and count.
#include "ParzelloMain.h"

#include "PartSizing.h"
#include "SysFile.h"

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
    if (const std::optional<QString> chosen = runOpenDialog(QString())) {
        EditFNT->setText(QDir::toNativeSeparators(*chosen));
        AnalyseSource();
    }
}

// Leaving the source field for another control of this window checks it;
// a message box or another program taking the focus does not, nor does
// switching to the join page (the field is hidden then).
bool ParzelloMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditFNT && event->type() == QEvent::FocusOut && !isRunning() && EditFNT->isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            EditFNTExit();
    }
    return QWidget::eventFilter(watched, event);
}

void ParzelloMain::EditFNTExit()
{
    const QString name = EditFNT->text();
    if (!name.isEmpty() && QFileInfo::exists(name))
        AnalyseSource();
    else
        message(GetTextOrDefault(QStringLiteral("IDS_0")), QString(), DialogPort::Icon::Information);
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
bool ParzelloMain::measureChangedSource()
{
    if (EditFNT->text() == m_split.analysedName)
        return true;
    SysFile source;
    if (!openSource(source, EditFNT->text()))
        return false;
    m_split.TotalSize = qMax<qint64>(0, source.size());
    m_split.analysedName = EditFNT->text();
    showSourceSize();
    EditMAXChange();
    return ToolButtonGOS->isEnabled();
}
