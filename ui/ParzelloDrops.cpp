// Files dragged onto the window: a source on the split page, a part on the
// join page, exactly as if it had been chosen in the dialog.
#include "ParzelloMain.h"

#include "FileDrops.h"

#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QTabWidget>

std::optional<QString> ParzelloMain::dropFor(const QDropEvent* event) const
{
    if (isRunning())
        return std::nullopt;
    return acceptedDrop(event->mimeData(), PageControl1->currentIndex() == 1);
}

void ParzelloMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (dropFor(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ParzelloMain::dragMoveEvent(QDragMoveEvent* event)
{
    if (dropFor(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ParzelloMain::dropEvent(QDropEvent* event)
{
    const std::optional<QString> file = dropFor(event);
    if (!file) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QString path = QDir::toNativeSeparators(*file);
    if (PageControl1->currentIndex() == 1) {
        surveyChosenPart(path);
    } else {
        EditFNT->setText(path);
        AnalyseSource();
    }
}
