#include "PartPresets.h"

qint64 mailMessageSize(qint64 partSize)
{
    const qint64 characters = 4 * ((qMax<qint64>(0, partSize) + 2) / 3);
    const qint64 lines = (characters + 75) / 76;
    return characters + 2 * lines + MailHeaderAllowance;
}
