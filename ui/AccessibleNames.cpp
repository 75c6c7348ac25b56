#include "AccessibleNames.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QProgressBar>
#include <QWidget>

namespace {
bool hasLetter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

QString withoutAccelerator(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    return text.replace(u'\x01', u'&');
}
}

void nameButtonsForScreenReaders(QWidget* window)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QString caption = withoutAccelerator(button->text());
        const QString name = hasLetter(caption) ? caption : button->toolTip();
        if (!name.isEmpty()) // Qt's own buttons (a tab bar's arrows) keep theirs
            button->setAccessibleName(name);
    }
    // Controls without a label of their own are named by their hint.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if ((qobject_cast<QComboBox*>(control) || qobject_cast<QProgressBar*>(control)) && !control->toolTip().isEmpty())
            control->setAccessibleName(control->toolTip());
    }
}
