#include "Common/ByteCount.h"

#include <array>

namespace ByteCount {

namespace {

struct Unit {
    const char* name;
    uint64_t divisor;  // bytes per unit
    int decimals;
};

constexpr std::array<Unit, 6> kUnits{{
    {"kB", 1'000ull, 0},
    {"MB", 1'000'000ull, 1},
    {"GB", 1'000'000'000ull, 2},
    {"TB", 1'000'000'000'000ull, 2},
    {"PB", 1'000'000'000'000'000ull, 2},
    {"EB", 1'000'000'000'000'000'000ull, 2},
}};

constexpr uint64_t powerOfTen(int n) {
    uint64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

QString fileStyle(int64_t bytes, const QLocale& locale) {
    const bool negative = bytes < 0;
    // The magnitude of INT64_MIN does not fit in int64_t; it does in uint64_t.
    const uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(bytes) : static_cast<uint64_t>(bytes);
    const QString sign = negative ? locale.negativeSign() : QString();

    if (magnitude < 1000) {
        return sign + locale.toString(static_cast<qulonglong>(magnitude)) + (magnitude == 1 ? " byte" : " bytes");
    }

    for (size_t u = 0; u < kUnits.size(); ++u) {
        const Unit& unit = kUnits[u];
        const uint64_t tenths = powerOfTen(unit.decimals);
        // Figure in units of 10^-decimals, rounded half up, in integers so that
        // 1,150,000 bytes is 1.2 MB and not the 1.1 MB that binary floats give.
        const uint64_t step = unit.divisor / tenths;
        const uint64_t scaled = magnitude / step + (magnitude % step >= (step + 1) / 2 ? 1 : 0);
        if (scaled >= 1000 * tenths && u + 1 < kUnits.size()) continue;

        QString text = locale.toString(static_cast<qulonglong>(scaled / tenths));
        if (unit.decimals > 0) {
            QString fraction = QString::number(scaled % tenths).rightJustified(unit.decimals, QLatin1Char('0'));
            while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
            if (!fraction.isEmpty()) {
                for (QChar& c : fraction) c = locale.toString(c.digitValue()).at(0);
                text += locale.decimalPoint() + fraction;
            }
        }
        return sign + text + QLatin1Char(' ') + QLatin1String(unit.name);
    }
    return {};  // not reached: the last unit always answers
}

}  // namespace ByteCount
