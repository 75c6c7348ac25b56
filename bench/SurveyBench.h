#pragma once

#include <QStringList>

// The survey of a part set in a folder of many other files; returns the
// program's exit code.
int surveyBench(const QStringList& args);
