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
    // Enter reads the file named, as leaving the field does; leaving it
    // right after asks nothing again about a name Enter found missing.
    connect(EditFNT, &QLineEdit::returnPressed, this, [this] {
        if (m_host.isBusy())
            return;
        EditFNTExit();
        m_enteredName = EditFNT->text();
    });
    connect(EditFNT, &QLineEdit::textChanged, this, [this] { m_enteredName.clear(); });
    connect(EditMAX, &QLineEdit::textChanged, this, &SplitPage::EditMAXChange);
    connect(ComboBoxBYTE, &QComboBox::activated, this, &SplitPage::ComboBoxBYTEChange);
    // Only what the user sets is kept and remembered, never the analysis' proposal.
    connect(EditMAX, &QLineEdit::textEdited, this, &SplitPage::SizeSetByHand);
    connect(ComboBoxBYTE, &QComboBox::activated, this, &SplitPage::SizeSetByHand);
}

void SplitPage::buildControls()
{
    auto* split = new Anchors(this, PageSize);
    // Labels in one column, fields in the next, "..." buttons in the last:
    // the same columns on both pages (see FormColumns).
    LabelFNT = plainLabel(this, "LabelFNT", *split, FormColumns::label(FormColumns::FileRow));
    EditFNT = named<QLineEdit>(this, "EditFNT");
    split->place(EditFNT, FormColumns::field(FormColumns::FileRow), Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    ButtonFNT = named<QPushButton>(this, "ButtonFNT");
    split->place(ButtonFNT, FormColumns::button(FormColumns::FileRow), Qt::TopEdge | Qt::RightEdge);
    m_target = new TargetFolderField(this, *split, FormColumns::TargetRow,
                                     {"LabelDIRT", "EditDIRT", "ButtonDIRT", Text::BesideTheSource}, m_host, PageHost::Page::Split);
    LabelFS = plainLabel(this, "LabelFS", *split, {8, 70, 430, 20});
    LabelMAX = plainLabel(this, "LabelMAX", *split, {8, 104, 124, 24});
    EditMAX = named<QLineEdit>(this, "EditMAX");
    split->place(EditMAX, {136, 102, 81, 28});
    ComboBoxBYTE = named<QComboBox>(this, "ComboBoxBYTE");
    split->place(ComboBoxBYTE, {224, 102, 73, 28});
    ToolButtonPRESET = named<QToolButton>(this, "ToolButtonPRESET");
    ToolButtonPRESET->setArrowType(Qt::DownArrow);
    ToolButtonPRESET->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolButtonPRESET->setStyleSheet(QStringLiteral("#ToolButtonPRESET::menu-indicator { image: none; width: 0; }"));
    split->place(ToolButtonPRESET, {300, 102, 24, 28});
    buildPresets();
    LabelPRTT = plainLabel(this, "LabelPRTT", *split, {328, 104, 138, 44});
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
    // Said once, where the unit is chosen: the units are those of the file
    // dialog's KiB and MiB, not thousands.
    m_unitNote = plainLabel(this, "LabelUnitNote", *split, {8, 131, 316, 16});
    m_unitNote->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small = m_unitNote->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_unitNote->setFont(small);
    m_partSizeLine = plainLabel(this, "LabelPartSizeRead", *split, {8, 170, 458, 18});
    m_hintLines = plainLabel(this, "LabelSourceHints", *split, {8, 188, 458, 36});
    CheckBoxSUMS = named<QCheckBox>(this, "CheckBoxSUMS");
    split->place(CheckBoxSUMS, {8, 148, 458, 20}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    CheckBoxSUMS->setChecked(Preferences::writeChecksums());
    connect(CheckBoxSUMS, &QCheckBox::toggled, this, [](bool on) { Preferences::setWriteChecksums(on); });
    setTabOrder(ToolButtonPRESET, CheckBoxSUMS);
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
    for (int i = 0; i < int(std::size(PartPresets)); ++i) {
        QAction* action = menu->addAction(QString());
        action->setData(PartPresets[i].megabytes);
        connect(action, &QAction::triggered, this, [this, i] { PresetChosen(i); });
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
        actions[i]->setText(text(PartPresets[i].text));
    m_equalPartsAction->setText(text(Text::IntoEqualParts));
    CheckBoxSUMS->setText(text(Text::WriteChecksumFile));
    m_target->retranslate();
    m_unitNote->setText(unitNote(m_host.language()));
    {
        // The same number, so nothing to recompute.
        const QSignalBlocker block(EditMAX);
        EditMAX->setText(fieldTextIn(EditMAX->text(), qMax(0, ComboBoxBYTE->currentIndex()), m_host.language()));
    }
    if (!LabelFS->isHidden())
        showSourceSize();
    if (!LabelPRTT->isHidden())
        UpdatePartCount();
    showHints();
}

void SplitPage::restorePartSize(qint64 number, int unitIndex, int presetIndex)
{
    if (unitIndex < 0 || unitIndex >= ComboBoxBYTE->count() || number <= 0)
        return;
    ComboBoxBYTE->setCurrentIndex(unitIndex);
    showFieldNumber(number);
    m_sizeChosen = true;
    const bool isPreset = presetIndex >= 0 && presetIndex < int(std::size(PartPresets)) && unitIndex == MegabyteUnit
                          && PartPresets[presetIndex].megabytes == number;
    m_preset = isPreset ? presetIndex : -1;
    showHints();
}

// The number as the language shown writes it; the figures are the caller's.
void SplitPage::showFieldNumber(qint64 number)
{
    const QSignalBlocker block(EditMAX);
    EditMAX->setText(figureNumber(number, m_host.language()));
}

QString SplitPage::text(Text key) const
{
    return GetTextOrDefault(key, m_host.language());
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
// file, so none is missing; a name Enter has just checked is not checked
// again when the field is left.
void SplitPage::EditFNTExit()
{
    const QString name = EditFNT->text();
    const bool checkedByEnter = !m_enteredName.isEmpty() && name == m_enteredName;
    m_enteredName.clear();
    if (name.isEmpty() || checkedByEnter)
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
    // A size the user set is what they want for this file too; a text that
    // reads as no size is no choice.
    const bool keep = m_sizeChosen && !readPartSize(EditMAX->text(), qMax(0, ComboBoxBYTE->currentIndex())).wholeFile();
    if (!keep) {
        m_sizeChosen = false;
        m_preset = -1;
        const int unit = unitIndexFor(m_figures.TotalSize);
        {
            const QSignalBlocker block(ComboBoxBYTE);
            ComboBoxBYTE->setCurrentIndex(unit);
        }
        // Recomputed below even when the proposal equals the text already
        // there, so the count always belongs to this source and this unit.
        showFieldNumber(proposedSize(m_figures.TotalSize, unit));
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
    LabelFS->setText(sizeText(m_figures.TotalSize, m_host.language()));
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
    QString count = fileCountText(m_figures.PartCount, m_host.language());
    if (m_figures.PartCount > MaxPartCount)
        count += text(Text::AtMost9999Parts);
    LabelPRTT->setText(count);
    LabelPRTT->show();
    const PartSizeReading reading = readPartSize(EditMAX->text(), qMax(0, ComboBoxBYTE->currentIndex()));
    m_partSizeLine->setText(partSizeLine(reading, m_preset, m_host.language()));
    m_partSizeLine->show();
    showHints();
    emit startAllowedChanged();
}

// Lines below the figures: why the preset in force has its size, that the
// source is itself a part, and what "into N equal parts" gave.
void SplitPage::showHints()
{
    QStringList lines{presetReason(m_preset, m_host.language())};
    if (!m_figures.analysedName.isEmpty())
        lines << partSourceHint(m_figures.analysedName, m_host.language());
    if (m_equalParts)
        lines << equalPartsText(m_equalParts->first, m_equalParts->second, m_host.language());
    lines.removeAll(QString());
    m_hintLines->setText(lines.join(u'\n'));
    m_hintLines->setVisible(!lines.isEmpty());
}

void SplitPage::choosePreset(int index)
{
    if (index >= 0 && index < int(std::size(PartPresets)))
        PresetChosen(index);
}

void SplitPage::PresetChosen(int index)
{
    if (m_host.isBusy())
        return;
    ComboBoxBYTE->setCurrentIndex(MegabyteUnit);
    showFieldNumber(PartPresets[index].megabytes);
    m_sizeChosen = true;
    m_preset = index;
    EditMAXChange();
    rememberPartSize();
}

// A size typed or a unit picked: the user's own, and no preset's any more.
void SplitPage::SizeSetByHand()
{
    m_sizeChosen = true;
    if (m_preset >= 0) {
        m_preset = -1;
        UpdatePartCount();
    }
    rememberPartSize();
}

// What the user set is offered again at the next start: the field's number
// in its unit, never a text that reads as no size.
void SplitPage::rememberPartSize()
{
    const int unit = qBound(0, ComboBoxBYTE->currentIndex(), 2);
    const PartSizeReading reading = readPartSize(EditMAX->text(), unit);
    if (!reading.wholeFile())
        m_host.rememberPartSize(reading.bytes / UnitFactor[unit], unit, m_preset);
}

// The part size that cuts the file into N parts of equal size (the last
// may be smaller), in Bytes; the line below says how many parts that gives,
// which can be fewer than N.
void SplitPage::EqualPartsChosen()
{
    // One part is the whole file: the question starts at two, and a file
    // of one byte cannot be cut.
    if (m_host.isBusy() || m_figures.TotalSize < 2)
        return;
    const std::optional<qint64> wanted = m_host.askNumber(
        {text(Text::IntoEqualParts).remove(QChar(0x2026)), text(Text::NumberOfParts), 2, qMin(MaxPartCount, m_figures.TotalSize)});
    if (!wanted)
        return;
    const EqualParts parts = equalPartsFor(m_figures.TotalSize, *wanted);
    ComboBoxBYTE->setCurrentIndex(0);
    showFieldNumber(parts.partSize);
    m_sizeChosen = true;
    m_preset = -1;
    EditMAXChange();
    m_equalParts = std::make_pair(parts, *wanted);
    showHints();
    rememberPartSize();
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
    case SplitStart::AskBeforeReplacing:
        if (m_host.showNotice(replaceSetQuestion(plan.question, m_host.language())) != DialogPort::Answer::Yes)
            return std::nullopt;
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
