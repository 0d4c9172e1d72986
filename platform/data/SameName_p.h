#pragma once

#include <QStringView>

// Names of fields, columns and parameters compare without regard to letter case. Plain ASCII is
// compared here; a name with other characters goes to the full comparison.
inline bool sameName(QStringView a, QStringView b)
{
    const qsizetype length = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (x == y)
            continue;
        const char16_t lower = x | 0x20;
        if (lower != (y | 0x20) || lower < u'a' || lower > u'z')
            return false;
    }
    return a.size() == b.size();
}
