/*
 * Words what a look over a set of parts has found. Each kind of finding, be it a gap, a differing
 * size or an empty part, adds at most one line: a single case gets a sentence naming it, several
 * share one with their count and the first of them. A count of 0 adds nothing.
 */
#include "FindingTexts.h"

#include "FigureTexts.h"

QStringList findingLines(const SetFindings& found, Language language)
{
    const auto text = [language](Text key) { return GetTextOrDefault(key, language); };
    const auto number = [language](qint64 n) { return figureNumber(n, language); };
    QStringList lines;
    if (found.missingCount == 1)
        lines << text(Text::PartMissing).arg(found.firstMissing);
    else if (found.missingCount > 1)
        lines << text(Text::PartsMissing).arg(found.firstMissing).arg(number(found.missingCount));
    if (found.oddCount == 1)
        lines << text(Text::PartSizeDiffers).arg(found.firstOddPart).arg(number(found.firstOddSize), number(found.firstPartSize));
    else if (found.oddCount > 1)
        lines << text(Text::PartsSizesDiffer)
                     .arg(number(found.oddCount))
                     .arg(found.firstOddPart)
                     .arg(number(found.firstOddSize), number(found.firstPartSize));
    if (found.emptyCount == 1)
        lines << text(Text::PartEmpty).arg(found.firstEmptyPart);
    else if (found.emptyCount > 1)
        lines << text(Text::PartsEmpty).arg(number(found.emptyCount)).arg(found.firstEmptyPart);
    return lines;
}

QString fullSizeCaution(const SetFindings& findings, Language language)
{
    // When all parts are full, a lost last part leaves neither a gap nor a short part behind to
    // show it.
    return findings.allFullSize ? GetTextOrDefault(Text::MissingLastPartPossible, language) : QString();
}
