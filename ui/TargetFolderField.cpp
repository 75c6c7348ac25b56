/*
 * Builds one row of a page, with label, edit field and browse button, and keeps the field's text
 * in Preferences. The field is the row's only record of the folder: typing, setFolder and the
 * dialog all change its text, and textChanged then saves it. The label, placeholder and tooltip
 * get their words in retranslate, which has to run once after construction.
 */
#include "TargetFolderField.h"

#include "NamedWidget.h"
#include "Preferences.h"
#include "SysFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {
QString preferenceKey(PageHost::Page page)
{
    return page == PageHost::Page::Split ? QStringLiteral("split") : QStringLiteral("join");
}
}

TargetFolderField::TargetFolderField(QWidget* page, Anchors& anchors, int top, const Names& names, PageHost& host,
                                     PageHost::Page which)
    : QObject(page), m_host(host), m_page(which), m_placeholder(names.placeholder)
{
    m_label = plainLabel(page, names.label, anchors, FormColumns::label(top));
    m_edit = named<QLineEdit>(page, names.edit);
    anchors.place(m_edit, FormColumns::field(top), Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    m_button = named<QPushButton>(page, names.button);
    m_button->setText(QStringLiteral("..."));
    anchors.place(m_button, FormColumns::button(top), Qt::TopEdge | Qt::RightEdge);
    m_label->setBuddy(m_edit);
    // Filled before textChanged is connected, so loading the remembered folder does not write it
    // straight back.
    m_edit->setText(Preferences::targetFolder(preferenceKey(m_page)));
    connect(m_edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { Preferences::setTargetFolder(preferenceKey(m_page), text); });
    connect(m_button, &QPushButton::clicked, this, &TargetFolderField::chooseFolder);
}

QString TargetFolderField::text(Text key) const
{
    return GetTextOrDefault(key, m_host.language());
}

QString TargetFolderField::folder() const
{
    // Trimmed only on reading: the field and the preference keep the blanks as typed.
    return m_edit->text().trimmed();
}

void TargetFolderField::setFolder(const QString& folder)
{
    m_edit->setText(QDir::toNativeSeparators(folder));
}

void TargetFolderField::setLocked(bool locked)
{
    m_edit->setEnabled(!locked);
    m_button->setEnabled(!locked);
}

void TargetFolderField::retranslate()
{
    m_label->setText(text(Text::TargetFolderLabel));
    m_edit->setPlaceholderText(text(m_placeholder));
    m_button->setToolTip(text(Text::SelectTargetFolder));
    m_button->setAccessibleName(text(Text::SelectTargetFolder));
}

// The dialog starts in the folder named, else in the home folder.
void TargetFolderField::chooseFolder()
{
    const QString now = folder();
    // The status is asked only for a non-empty name; a file or a missing folder also falls back to
    // home.
    const QString start = !now.isEmpty() && statusOf(now, true).kind == FileKind::Directory ? now : QDir::homePath();
    // No value back leaves the field as it was.
    if (const std::optional<QString> chosen = m_host.chooseFolder(text(Text::SelectTargetFolder), start))
        setFolder(*chosen);
}
