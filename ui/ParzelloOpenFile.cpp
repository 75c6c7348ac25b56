// A file named on the command line (or by a file manager's "Open with"):
// a part opens the join page with its set surveyed, any other file the split
// page with that file analysed, as if it had been chosen in the page's dialog.
#include "ParzelloMain.h"

#include "PartSet.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>

void ParzelloMain::openFile(const QString& path)
{
    if (isRunning() || path.isEmpty())
        return;
    const QFileInfo file(QDir::current().absoluteFilePath(path));
    const QString name = QDir::toNativeSeparators(file.absoluteFilePath());
    const bool exists = file.exists();
    const bool part = looksLikePartName(file.fileName()) && !file.isDir();
    PageControl1->setCurrentIndex(part ? 1 : 0);
    if (exists)
        m_openDialog->setProperty("initialDir", file.absolutePath());

    if (part) {
        if (exists)
            surveyChosenPart(name);
        else
            missingFile(name);
        return;
    }
    // The name stays in the field, as if the user had typed it there.
    EditFNT->setText(name);
    if (exists)
        AnalyseSource();
    else
        missingFile(name);
}

// A part that is not there fills no field: the notice names what was asked for.
void ParzelloMain::missingFile(const QString& name)
{
    message(GetTextOrDefault(QStringLiteral("IDS_0")), QString(), DialogPort::Icon::Information,
            DialogPort::Buttons::Ok, name);
}
