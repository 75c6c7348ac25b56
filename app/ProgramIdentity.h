#pragma once

#include <QCoreApplication>

// The name and version every form of the program reports.
inline void setProgramIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Parzello"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PARZELLO_VERSION));
}
