#pragma once

#include "TextCatalogue.h"

#include <QString>
#include <optional>

// The caption of every error message about a file: IDS_3 followed directly by
// the C library's error number ("Fehler 28", "Error28").
QString errorCaptionFor(int error, Language language);

// The error number an error caption carries, or nothing for any other caption.
std::optional<int> errorNumberInCaption(const QString& caption, Language language);

// What an error number means, in the language: the catalogue's words for the
// numbers users meet, the system's own text for any other; empty for 0.
QString errorMeaning(int error, Language language);
