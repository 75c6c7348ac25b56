#pragma once

#include <QApplication>
#include <memory>

// Builds the QApplication. Where no window system can be reached (no
// display named, or one that does not answer), Qt ends the program through
// qFatal, telling the user to reinstall it; instead, this says in the
// user's language that there is no display and ends the program with exit
// code 1. Qt's own warnings before that still show what it tried.
std::unique_ptr<QApplication> startWindowSystem(int& argc, char** argv);
