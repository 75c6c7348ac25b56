#include "WindowSystemStart.h"

#include "ExitClass.h"
#include "Text.h"

#include <QLocale>

#include <cstdio>
#include <cstdlib>

namespace {
QtMessageHandler qtHandler = nullptr;

void reportNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        qtHandler(type, context, message);
        return;
    }
    const QString text = QStringLiteral("Parzello: ")
                         + GetTextOrDefault(Text::NoDisplay, startupLanguage(QLocale())) + u'\n';
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // Qt aborts once the handler returns, and the QApplication is half
    // built: end here, without running its or anyone's destructors.
    std::_Exit(int(ExitClass::Failed));
}
}

std::unique_ptr<QApplication> startWindowSystem(int& argc, char** argv)
{
    qtHandler = qInstallMessageHandler(reportNoDisplay);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(qtHandler);
    return app;
}
