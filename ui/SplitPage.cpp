// The split page: choosing and measuring the source, the part size and count.
#include "SplitPage.h"

#include "FieldLeaveWatch.h"
#include "FigureTexts.h"
#include "NamedWidget.h"
#include "PageHost.h"
#include "Preferences.h"
#include "PartPresets.h"
#include "PartSizing.h"
#include "RunReport.h"
#include "SysFile.h"
#include "TargetFolderField.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {
constexpr int MegabyteUnit = 2;
}

SplitPage::SplitPage(PageHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("TabSheet1"));
    buildControls();
    connect(ButtonFNT, &QPushButton::clicked, this, &SplitPage::ButtonFNTClick);
    // Leaving the source field for another control checks it; see FieldLeaveWatch.
    m_sourceLeaveWatch = new FieldLeaveWatch(EditFNT, m_host, [this] { EditFNTExit(); });
    connect(EditMAX, &QLineEdit::textChanged, this, &SplitPage::EditMAXChange);
    connect(ComboBoxBYTE, &QComboBox::activated, this, &SplitPage::ComboBoxBYTEChange);
    // Only what the user sets is remembered, never the analysis' proposal.
    const auto remember = [this] { m_host.rememberPartSize(EditMAX->text(), ComboBoxBYTE->currentIndex()); };
    connect(EditMAX, &QLineEdit::textEdited, this, remember);
    connect(ComboBoxBYTE, &QComboBox::activated, this, remember);
}

void SplitPage::buildControls()
{
    auto* split = new Anchors(this, PageSize);
    LabelFNT = plainLabel(this, "LabelFNT", *split, {8, 8, 430, 20});
    EditFNT = named<QLineEdit>(this, "EditFNT");
    split->place(EditFNT, {8, 32, 430, 24}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    ButtonFNT = named<QPushButton>(this, "ButtonFNT");
    split->place(ButtonFNT, {442, 32, 24, 24}, Qt::TopEdge | Qt::RightEdge);
    m_target = new TargetFolderField(this, *split, 62, {"LabelDIRT", "EditDIRT", "ButtonDIRT", "IDS_171"}, m_host,
                                     PageHost::Page::Split);
    LabelFS = plainLabel(this, "LabelFS", *split, {8, 94, 430, 20});
    LabelMAX = plainLabel(this, "LabelMAX", *split, {8, 128, 124, 24});
    EditMAX = named<QLineEdit>(this, "EditMAX");
    split->place(EditMAX, {136, 126, 81, 28});
    ComboBoxBYTE = named<QComboBox>(this, "ComboBoxBYTE");
    split->place(ComboBoxBYTE, {224, 126, 73, 28});
    ToolButtonPRESET = named<QToolButton>(this, "ToolButtonPRESET");
    ToolButtonPRESET->setArrowType(Qt::DownArrow);
    ToolButtonPRESET->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolButtonPRESET->setStyleSheet(QStringLiteral("#ToolButtonPRESET::menu-indicator { image: none; width: 0; }"));
    split->place(ToolButtonPRESET, {300, 126, 24, 28});
    buildPresets();
    LabelPRTT = plainLabel(this, "LabelPRTT", *split, {328, 128, 138, 44});
    LabelPRTT->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelPRTT->setWordWrap(true);
    LabelPRTT->setContentsMargins(0, 4, 0, 0); // first line level with the size label
    setTabOrder(EditFNT, ButtonFNT);
    setTabOrder(ButtonFNT, m_target->edit());
    setTabOrder(m_target->edit(), m_target->button());
    setTabOrder(m_target->button(), EditMAX);
    setTabOrder(EditMAX, ComboBoxBYTE);
    setTabOrder(ComboBoxBYTE, ToolButtonPRESET);
    LabelFNT->setBuddy(EditFNT); // screen readers name a field by its label
    LabelMAX->setBuddy(EditMAX);
    CheckBoxSUMS = named<QCheckBox>(this, "CheckBoxSUMS");
    split->place(CheckBoxSUMS, {8, 156, 316, 20});
    CheckBoxSUMS->setChecked(Preferences::writeChecksums());
    connect(CheckBoxSUMS, &QCheckBox::toggled, this, [](bool on) { Preferences::setWriteChecksums(on); });
    setTabOrder(ToolButtonPRESET, CheckBoxSUMS);
    m_partSizeLine = plainLabel(this, "LabelPartSizeRead", *split, {8, 176, 458, 18});
    m_hintLines = plainLabel(this, "LabelSourceHints", *split, {8, 194, 458, 30});
    m_hintLines->setWordWrap(true);
    m_hintLines->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelFS->hide();
    LabelPRTT->hide();
    m_partSizeLine->hide();
    m_hintLines->hide();
}

void SplitPage::buildPresets()
{
    auto* menu = new QMenu(ToolButtonPRESET);
    menu->setObjectName(QStringLiteral("MenuPRESET"));
    for (const PartPreset& preset : PartPresets) {
        QAction* action = menu->addAction(QString());
        action->setData(preset.megabytes);
        connect(action, &QAction::triggered, this, [this, mb = preset.megabytes] { PresetChosen(mb); });
    }
    menu->addSeparator();
    m_equalPartsAction = menu->addAction(QString());
    m_equalPartsAction->setObjectName(QStringLiteral("ActionEqualParts"));
    connect(m_equalPartsAction, &QAction::triggered, this, &SplitPage::EqualPartsChosen);
    ToolButtonPRESET->setMenu(menu);
    ToolButtonPRESET->setPopupMode(QToolButton::InstantPopup);
}

void SplitPage::retranslate()
{
    const QList<QAction*> actions = ToolButtonPRESET->menu()->actions();
    for (qsizetype i = 0; i < qsizetype(std::size(PartPresets)); ++i)
        actions[i]->setText(text(PartPresets[i].key));
    m_equalPartsAction->setText(text("IDS_102"));
    CheckBoxSUMS->setText(text("IDS_264"));
    m_target->retranslate();
    if (LabelFS->isVisible())
        showSourceSize();
    if (LabelPRTT->isVisible())
        UpdatePartCount();
    showHints();
}

void SplitPage::restorePartSize(const QString& fieldText, int unitIndex)
{
    if (unitIndex < 0 || unitIndex >= ComboBoxBYTE->count())
        return;
    ComboBoxBYTE->setCurrentIndex(unitIndex);
    const QSignalBlocker block(EditMAX);
    EditMAX->setText(fieldText);
    m_keepRestoredSize = true;
}

QString SplitPage::text(const char* key) const
{
    return GetTextOrDefault(QString::fromLatin1(key), m_host.language());
}

void SplitPage::selectDefaultUnit()
{
    ComboBoxBYTE->setCurrentIndex(1);
}

void SplitPage::focusSourceField()
{
    EditFNT->setFocus();
}

void SplitPage::setLocked(bool locked)
{
    for (QWidget* control :
         std::initializer_list<QWidget*>{EditFNT, EditMAX, ComboBoxBYTE, ToolButtonPRESET, ButtonFNT, CheckBoxSUMS})
        control->setEnabled(!locked);
    m_target->setLocked(locked);
}

bool SplitPage::startAllowed() const
{
    return splitStartAllowed(m_figures.TotalSize, m_figures.PartCount);
}

void SplitPage::chooseSource(const QString& name)
{
    EditFNT->setText(name);
    AnalyseSource();
}

void SplitPage::nameSource(const QString& name)
{
    EditFNT->setText(name);
}

void SplitPage::chooseTargetFolder(const QString& folder)
{
    m_target->setFolder(folder);
}

void SplitPage::ButtonFNTClick()
{
    // "..." clicked while the cursor was in the source field: leaving the
    // field is checked first (its notice, or the analysis), then the dialog opens.
    m_sourceLeaveWatch->runPending();
    if (const std::optional<QString> chosen = m_host.chooseFile(QString(), PageHost::Page::Split))
        chooseSource(QDir::toNativeSeparators(*chosen));
}

// Only another file, or the same file at another size, is analysed again:
// the size and unit the user set for this one stay. An empty field names no
// file, so none is missing.
void SplitPage::EditFNTExit()
{
    const QString name = EditFNT->text();
    if (name.isEmpty())
        return;
    if (statusOf(name, true).kind == FileKind::Missing)
        m_host.showNotice(missingFileNotice(m_host.language(), name));
    else if (!isLastAnalysed(name))
        AnalyseSource();
}

bool SplitPage::isLastAnalysed(const QString& name) const
{
    if (m_figures.analysedName.isEmpty())
        return false;
    const QFileInfo now(name), last(m_figures.analysedName);
    const bool sameFile = name == m_figures.analysedName
                          || (!now.canonicalFilePath().isEmpty() && now.canonicalFilePath() == last.canonicalFilePath());
    return sameFile && now.size() == m_figures.TotalSize;
}

// A source that cannot be opened leaves the page as it was; one that is not
// a regular file is never measured, and no earlier figures stay to be used.
void SplitPage::AnalyseSource()
{
    const QString name = EditFNT->text();
    SysFile source;
    if (!source.openRead(name)) {
        showRefusal(source.notRegular() ? RunResult::failed(RunResult::NotRegular, name, 0)
                                        : RunResult::failed(RunResult::OpenSource, name, source.error()));
        return;
    }
    m_figures.TotalSize = qMax<qint64>(0, source.size());
    m_figures.MaxPartSize = m_figures.TotalSize;
    m_figures.analysedName = name;
    showSourceSize();

    showHints();
    if (m_keepRestoredSize) {
        // The size the user chose last time is what they want for this file too.
        m_keepRestoredSize = false;
        EditMAXChange();
        return;
    }
    const int unit = unitIndexFor(m_figures.TotalSize);
    {
        const QSignalBlocker block(ComboBoxBYTE);
        ComboBoxBYTE->setCurrentIndex(unit);
    }
    {
        // Recomputed below even when the proposal equals the text already
        // there, so the count always belongs to this source and this unit.
        const QSignalBlocker block(EditMAX);
        EditMAX->setText(groupedNumber(proposedSize(m_figures.TotalSize, unit), QLocale()));
    }
    EditMAXChange();
    emit sourceMeasured();
}

void SplitPage::showRefusal(const RunResult& refusal)
{
    if (refusal.failure == RunResult::NotRegular) {
        m_figures = {};
        LabelFS->hide();
        LabelPRTT->hide();
        m_partSizeLine->hide();
        showHints();
        emit startAllowedChanged();
    }
    m_host.showNotice(splitRefusalNotice(refusal, m_host.language()));
}

void SplitPage::showSourceSize()
{
    LabelFS->setText(groupedNumber(m_figures.TotalSize, QLocale()) + text("IDS_5"));
    LabelFS->show();
}

void SplitPage::showMeasured(const QString& name, qint64 size)
{
    m_figures.TotalSize = size;
    m_figures.analysedName = name;
    showSourceSize();
    EditMAXChange();
    emit sourceMeasured();
}

void SplitPage::EditMAXChange()
{
    m_equalParts.reset(); // it spoke of the size that was in the field
    m_figures.MaxPartSize = maxPartSizeFor(EditMAX->text(), qMax(0, ComboBoxBYTE->currentIndex()), m_figures.TotalSize);
    UpdatePartCount();
}

void SplitPage::ComboBoxBYTEChange()
{
    EditMAXChange();
}

void SplitPage::UpdatePartCount()
{
    m_figures.PartCount = partCountFor(m_figures.TotalSize, m_figures.MaxPartSize);
    QString count = fileCountText(m_figures.PartCount, m_host.language(), QLocale());
    if (m_figures.PartCount > MaxPartCount)
        count += text("IDS_38");
    LabelPRTT->setText(count);
    LabelPRTT->show();
    const PartSizeReading reading = readPartSize(EditMAX->text(), qMax(0, ComboBoxBYTE->currentIndex()));
    m_partSizeLine->setText(partSizeLine(reading, m_host.language(), QLocale()));
    m_partSizeLine->show();
    showHints();
    emit startAllowedChanged();
}

// Lines below the figures: that the source is itself a part, and what
// "into N equal parts" gave.
void SplitPage::showHints()
{
    QStringList lines;
    if (!m_figures.analysedName.isEmpty())
        lines << partSourceHint(m_figures.analysedName, m_host.language());
    if (m_equalParts)
        lines << equalPartsText(m_equalParts->first, m_equalParts->second, m_host.language(), QLocale());
    lines.removeAll(QString());
    m_hintLines->setText(lines.join(u'\n'));
    m_hintLines->setVisible(!lines.isEmpty());
}

void SplitPage::choosePreset(int index)
{
    if (index >= 0 && index < int(std::size(PartPresets)))
        PresetChosen(PartPresets[index].megabytes);
}

void SplitPage::PresetChosen(qint64 megabytes)
{
    if (m_host.isBusy())
        return;
    ComboBoxBYTE->setCurrentIndex(MegabyteUnit);
    ComboBoxBYTEChange();
    EditMAX->setText(QString::number(megabytes));
    m_host.rememberPartSize(EditMAX->text(), MegabyteUnit);
}

// The part size that cuts the file into N parts of equal size (the last
// may be smaller), in Bytes; the line below says how many parts that gives,
// which can be fewer than N.
void SplitPage::EqualPartsChosen()
{
    if (m_host.isBusy() || m_figures.TotalSize <= 0)
        return;
    const std::optional<qint64> wanted = m_host.askNumber(
        {text("IDS_102").remove(QChar(0x2026)), text("IDS_103"), 1, qMin(MaxPartCount, m_figures.TotalSize)});
    if (!wanted)
        return;
    const EqualParts parts = equalPartsFor(m_figures.TotalSize, *wanted);
    ComboBoxBYTE->setCurrentIndex(0);
    {
        const QSignalBlocker block(EditMAX);
        EditMAX->setText(groupedNumber(parts.partSize, QLocale()));
    }
    EditMAXChange();
    m_equalParts = std::make_pair(parts, *wanted);
    showHints();
    m_host.rememberPartSize(EditMAX->text(), 0);
}

// Start pressed right after typing a new name (tool buttons take no focus, so
// the field was never left) measures that file first, and the page shows it.
std::optional<SplitRequest> SplitPage::startRequest(const CopyOptions& copy, std::shared_ptr<const VolumeProbe> volumes)
{
    const SplitShown shown{EditFNT->text(), m_figures.analysedName, m_figures.TotalSize, m_figures.MaxPartSize,
                           EditMAX->text(), qMax(0, ComboBoxBYTE->currentIndex())};
    SplitStart plan = planSplit(shown, m_target->folder(), copy, std::move(volumes), CheckBoxSUMS->isChecked());
    if (plan.measuredSize)
        showMeasured(shown.sourceField, *plan.measuredSize);
    switch (plan.kind) {
    case SplitStart::Run:
        return plan.request;
    case SplitStart::Refused:
        showRefusal(plan.refusal);
        break;
    case SplitStart::ChangedSinceShown:
        m_host.showNotice(splitChangedNotice(m_host.language()));
        break;
    case SplitStart::NotAllowed:
        break;
    }
    return std::nullopt;
}
