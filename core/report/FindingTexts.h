#pragma once

#include "SetFindings.h"
#include "Text.h"

#include <QString>
#include <QStringList>

// The page's lines for the findings, gap first; exact sizes, grouped as the
// language writes them. Empty when the set shows nothing worth a word.
QStringList findingLines(const SetFindings& findings, Language language);

// The join page's caution for a set whose parts all have the same size;
// empty for any other set.
QString fullSizeCaution(const SetFindings& findings, Language language);
