#pragma once

#include "TextCatalogue.h"

class QWidget;

// Applies a window's table to its controls, found by objectName; the row
// keyed rootKey is the window itself. Only rows with a text in the language
// are applied, and only where the value differs, so labels computed at run
// time (they have no rows) keep their texts.
void applyCatalogue(QWidget* root, const QString& rootKey, const TextCatalogue& catalogue, Language language);
