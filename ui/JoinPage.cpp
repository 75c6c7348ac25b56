// The join page: choosing a set by one of its parts, and what it adds up to.
#include "JoinPage.h"

#include "FieldLeaveWatch.h"
#include "FigureTexts.h"
#include "FindingTexts.h"
#include "NamedWidget.h"
#include "PageHost.h"
#include "PartSizing.h"
#include "Preferences.h"
#include "RunReport.h"
#include "TargetFolderField.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

JoinPage::JoinPage(PageHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("TabSheet2"));
    buildControls();
    connect(ButtonFNK, &QPushButton::clicked, this, &JoinPage::ButtonFNKClick);
    m_leaveWatch = new FieldLeaveWatch(EditFNK, m_host, [this] { EditFNKExit(); });
    connect(EditFNK, &QLineEdit::returnPressed, this, [this] {
        if (!m_host.isBusy())
            EditFNKExit();
    });
    // A name edited by hand is surveyed again when the field is left.
    connect(EditFNK, &QLineEdit::textEdited, this, [this] { m_surveyedText.clear(); });
}

void JoinPage::buildControls()
{
    auto* join = new Anchors(this, PageSize);
    Label1 = plainLabel(this, "Label1", *join, FormColumns::label(FormColumns::FileRow));
    EditFNK = named<QLineEdit>(this, "EditFNK");
    join->place(EditFNK, FormColumns::field(FormColumns::FileRow), Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    ButtonFNK = named<QPushButton>(this, "ButtonFNK");
    join->place(ButtonFNK, FormColumns::button(FormColumns::FileRow), Qt::TopEdge | Qt::RightEdge);
    m_target = new TargetFolderField(this, *join, FormColumns::TargetRow,
                                     {"LabelDIRK", "EditDIRK", "ButtonDIRK", Text::BesideTheParts}, m_host, PageHost::Page::Join);
    CheckBoxDELK = named<QCheckBox>(this, "CheckBoxDELK");
    join->place(CheckBoxDELK, {8, 68, 458, 22}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    CheckBoxDELK->setChecked(Preferences::deletePartsAfterJoin());
    connect(CheckBoxDELK, &QCheckBox::toggled, this, [](bool on) { Preferences::setDeletePartsAfterJoin(on); });
    LabelPRTK = plainLabel(this, "LabelPRTK", *join, {8, 100, 458, 20});
    LabelSUMSK = plainLabel(this, "LabelSUMSK", *join, {8, 124, 370, 20});
    LabelSUMSK->hide();
    ButtonCHECK = named<QPushButton>(this, "ButtonCHECK");
    join->place(ButtonCHECK, {386, 122, 80, 24}, Qt::TopEdge | Qt::RightEdge);
    ButtonCHECK->hide();
    connect(ButtonCHECK, &QPushButton::clicked, this, [this] { emit checkRequested(EditFNK->text()); });
    LabelSetFindings = plainLabel(this, "LabelSetFindings", *join, {8, 148, 458, 76});
    LabelSetFindings->setWordWrap(true);
    LabelSetFindings->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelSetFindings->hide();
    setTabOrder(EditFNK, ButtonFNK);
    setTabOrder(ButtonFNK, m_target->edit());
    setTabOrder(m_target->edit(), m_target->button());
    setTabOrder(m_target->button(), CheckBoxDELK);
    setTabOrder(CheckBoxDELK, ButtonCHECK);
    Label1->setBuddy(EditFNK);
    LabelPRTK->hide();
}

QString JoinPage::text(Text key) const
{
    return GetTextOrDefault(key, m_host.language());
}

void JoinPage::setLocked(bool locked)
{
    EditFNK->setEnabled(!locked);
    ButtonFNK->setEnabled(!locked);
    m_target->setLocked(locked);
    CheckBoxDELK->setEnabled(!locked);
    ButtonCHECK->setEnabled(!locked);
}

void JoinPage::retranslate()
{
    m_target->retranslate();
    CheckBoxDELK->setText(text(Text::DeletePartsAfterPaste));
    ButtonCHECK->setText(text(Text::CheckButton));
    if (!LabelSUMSK->isHidden())
        LabelSUMSK->setText(m_listedParts == 0 ? text(Text::ChecksumFileUnreadable)
                            : m_listedParts == 1 ? text(Text::ChecksumFileOnePart)
                                                 : text(Text::ChecksumFileParts).arg(figureNumber(m_listedParts, m_host.language())));
    if (!LabelPRTK->isHidden())
        LabelPRTK->setText(setSurveyText(m_shown.count, m_shown.totalSize, m_host.language()));
    if (!LabelSetFindings->isHidden())
        showFindings();
}

// The findings, and below them the caution for a set of equal parts.
void JoinPage::showFindings()
{
    QStringList lines = findingLines(m_findings, m_host.language());
    if (const QString caution = fullSizeCaution(m_findings, m_host.language()); !caution.isEmpty())
        lines << caution;
    LabelSetFindings->setText(lines.join(u'\n'));
    LabelSetFindings->setVisible(!lines.isEmpty());
}

void JoinPage::forgetSet()
{
    EditFNK->clear();
    m_surveyedText.clear();
    m_shown = {};
    m_findings = {};
    LabelPRTK->hide();
    LabelSetFindings->hide();
    emit startAllowedChanged();
}

// A cancelled dialog leaves the previous survey as it was.
void JoinPage::ButtonFNKClick()
{
    m_leaveWatch->runPending();
    if (const std::optional<QString> chosen = m_host.chooseFile(text(Text::PartFileFilter), PageHost::Page::Join))
        choosePart(QDir::toNativeSeparators(*chosen));
}

void JoinPage::chooseTargetFolder(const QString& folder)
{
    m_target->setFolder(folder);
}

void JoinPage::choosePart(const QString& part)
{
    const QString base = baseNameOfPart(part);
    EditFNK->setText(base);
    m_surveyedText = base;
    showSurvey(surveySet(base));
}

// A typed name is surveyed as the dialog would: a part's name stands for its
// set. A name surveyed already is not surveyed again until it is edited, so
// Enter and then leaving the field ask nothing twice.
void JoinPage::EditFNKExit()
{
    const QString typed = EditFNK->text();
    if (typed.trimmed().isEmpty() || typed == m_surveyedText)
        return;
    const QString base = QDir::toNativeSeparators(QDir::current().absoluteFilePath(joinBaseForTyped(typed)));
    const SetSurvey survey = surveySet(base);
    if (survey.count == 0) {
        m_surveyedText = typed;
        showNoSet();
        m_host.showNotice(noPartsFoundNotice(typed, m_host.language()));
        return;
    }
    EditFNK->setText(base);
    m_surveyedText = base;
    showSurvey(survey);
}

void JoinPage::showNoSet()
{
    m_shown = {};
    m_findings = {};
    m_listedParts = 0;
    LabelPRTK->hide();
    LabelSetFindings->hide();
    LabelSUMSK->hide();
    ButtonCHECK->hide();
    emit startAllowedChanged();
    emit surveyShown();
}

// The page keeps what it shows; Start joins only what is still that. False
// when the set holds something that is not a file: it is never joined.
bool JoinPage::showSurvey(const SetSurvey& survey)
{
    if (const RunResult refusal = surveyRefusal(survey); refusal.outcome != RunResult::Finished) {
        showNoSet();
        m_host.showNotice(describeJoinResult(refusal, QString(), m_host.language()));
        return false;
    }
    m_shown = survey;
    LabelPRTK->setText(setSurveyText(m_shown.count, m_shown.totalSize, m_host.language()));
    LabelPRTK->show();
    m_findings = findingsOf(partSizesByNumber(m_shown));
    showChecksums();
    showFindings();
    emit startAllowedChanged();
    emit surveyShown();
    return true;
}

// The set may have changed since the page showed it (split again, a part
// added, the name edited): then the page shows what is there now and starts
// nothing, so the user never gets a result other than the one shown.
std::optional<JoinRequest> JoinPage::startRequest(const CopyOptions& copy, std::shared_ptr<const VolumeProbe> volumes)
{
    const QString result = EditFNK->text();
    JoinStart plan = planJoin(result, &m_shown, m_target->folder(), copy, volumes, CheckBoxDELK->isChecked());
    // A checksum file that cannot be used: the user may join without it.
    if (plan.kind == JoinStart::Refused && plan.refusal.failure == RunResult::ChecksumUnreadable) {
        Notice question = describeJoinResult(plan.refusal, plan.destination, m_host.language());
        question.text += u'\n' + text(Text::PasteWithoutChecking);
        question.icon = Notice::Icon::Warning;
        question.buttons = Notice::Buttons::YesNo;
        question.defaultButton = Notice::DefaultButton::No;
        if (m_host.showNotice(question) != DialogPort::Answer::Yes)
            return std::nullopt;
        plan = planJoin(result, &m_shown, m_target->folder(), copy, std::move(volumes), CheckBoxDELK->isChecked(),
                        false);
    }
    switch (plan.kind) {
    case JoinStart::NothingToJoin:
        return std::nullopt;
    case JoinStart::ChangedSinceShown:
        if (showSurvey(plan.now))
            m_host.showNotice(joinChangedNotice(m_host.language()));
        return std::nullopt;
    case JoinStart::Refused:
        m_host.showNotice(describeJoinResult(plan.refusal, plan.destination, m_host.language()));
        return std::nullopt;
    case JoinStart::AskBeforeReplacing:
        if (m_host.showNotice(replaceQuestion(plan.destination, plan.existing, plan.now.totalSize, m_host.language()))
            != DialogPort::Answer::Yes)
            return std::nullopt;
        return plan.request;
    case JoinStart::Run:
        return plan.request;
    }
    return std::nullopt;
}

// The count the checksum file lists joins the findings: its missing last
// parts are a gap too.
void JoinPage::showChecksums()
{
    m_listedParts = 0;
    const QFileInfo base(EditFNK->text());
    Folder folder;
    ChecksumRead read;
    if (!base.fileName().isEmpty() && folder.open(base.path()))
        read = readChecksumFile(folder, base.fileName());
    if (read.status == ChecksumRead::Read) {
        m_listedParts = read.list.count();
        addListedParts(m_findings, partSizesByNumber(m_shown), m_listedParts);
        LabelSUMSK->setText(m_listedParts == 1 ? text(Text::ChecksumFileOnePart)
                                               : text(Text::ChecksumFileParts).arg(figureNumber(m_listedParts, m_host.language())));
    } else if (read.status != ChecksumRead::Absent) {
        LabelSUMSK->setText(text(Text::ChecksumFileUnreadable));
    }
    LabelSUMSK->setVisible(read.status != ChecksumRead::Absent);
    ButtonCHECK->setVisible(read.status != ChecksumRead::Absent);
    ButtonCHECK->setText(text(Text::CheckButton));
}
