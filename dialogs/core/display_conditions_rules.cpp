/*
 * Compares two sets of display settings and renders a sample date in the chosen order. The mask is
 * built from independent tests, so one OK can report several changes at once: a new unit together
 * with a new date format gives 1 + 8 = 9, and equal sets give 0.
 */
#include "dialogs/core/display_conditions_rules.h"

namespace dialogs {

std::int16_t DispChangeMaskOf(const DisplayConditions& before, const DisplayConditions& after) {
    std::int16_t mask = 0;
    if (after.DistUnit != before.DistUnit) mask |= kChangedUnit;
    if (after.LevelResolution != before.LevelResolution) mask |= kChangedLevel;
    if (after.CursorMode != before.CursorMode) mask |= kChangedCursor;
    if (after.DateFormat != before.DateFormat) mask |= kChangedDate;
    return mask;
}

QString DateExampleText(int format, int langOffset, const QDate& date) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // An invalid date has month 0, which would index the month table at -1, so it leaves before
    // the lookup.
    if (!date.isValid()) return QString();
    const QString day = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    const QString month = langOffset == 10000 ? QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'))
                                              : QString::fromLatin1(kMonths[date.month() - 1]);
    const QString year = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    const QChar dash = QLatin1Char('-');
    switch (format) {
    case 0: return day + dash + month + dash + year;
    case 1: return month + dash + day + dash + year;
    case 2: return year + dash + month + dash + day;
    // A format outside 0 to 2 leaves the example blank instead of falling back to one of the three
    // orders.
    default: return QString();
    }
}

}  // namespace dialogs
