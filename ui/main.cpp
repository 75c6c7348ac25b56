/*
 * Names the Qt application, then shows its window and runs the event loop.
 */
#include "ParzelloMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Parzello"));
    QApplication::setApplicationVersion(QStringLiteral(PARZELLO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.parzello.Parzello"));
    // Declared after app, so it is destroyed while QApplication still exists.
    ParzelloMain window;
    window.show();
    return app.exec();
}
