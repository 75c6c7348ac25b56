#pragma once

#include <QByteArray>
#include <QList>

// The window: builds the QApplication (which takes Qt's own window options
// out of argv), reads the command line from what is left and shows the
// window, or runs what the command line asks for instead. Without a display
// it says so and ends the program with exit code 1. rawArguments are main's
// argv as the system passed them.
int runWindow(int& argc, char** argv, const QList<QByteArray>& rawArguments);
