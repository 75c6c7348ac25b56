#pragma once

#include "Text.h"

#include <QString>
#include <optional>
#include <span>

// The caption of every error message about a file: IDS_3 followed directly by
// the C library's error number ("Fehler 28", "Error28").
QString errorCaptionFor(int error, Language language);

// The error number an error caption carries, or nothing for any other caption.
std::optional<int> errorNumberInCaption(const QString& caption, Language language);

// What an error number means, in the language: the catalogue's words for the
// numbers users meet, the system's own text for any other; empty for 0.
QString errorMeaning(int error, Language language);

// The errors a user of a file tool meets, each with the catalogue key of its
// words. The numbers differ between systems, so the list is built from the
// C library's constants.
struct KnownError {
    int number;
    Text text;
};
std::span<const KnownError> knownErrors();
