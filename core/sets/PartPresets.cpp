/*
 * Sizes the mail message around one part and finds a size preset by name.
 */
#include "PartPresets.h"

qint64 mailMessageSize(qint64 partSize)
{
    // Adding 2 rounds up: 4 bytes make 2 groups, 8 characters.
    const qint64 characters = 4 * ((qMax<qint64>(0, partSize) + 2) / 3);
    const qint64 lines = (characters + 75) / 76;
    return characters + 2 * lines + MailHeaderAllowance;
}

int presetByName(const QString& name)
{
    for (int i = 0; i < int(std::size(PartPresets)); ++i) {
        if (name.compare(QLatin1String(PartPresets[i].name), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
