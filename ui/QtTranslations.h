#pragma once

#include "TextCatalogue.h"

// Qt's own dialogs and context menus (file dialog, line edit menu) speak
// German while German is active: Qt's German translation is loaded then and
// dropped for English.
void installQtTranslation(Language language);
