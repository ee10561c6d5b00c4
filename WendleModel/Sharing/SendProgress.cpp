/*
 * Turns a send's byte counts into a line of text and a fraction, counting a megabyte as 1,000,000
 * bytes.
 */
#include "WendleModel/Sharing/SendProgress.h"

#include <algorithm>

namespace wendle {

namespace {

// Whole megabytes from ten on, one decimal below.
QString sendProgressMegabytes(qint64 bytes)
{
    // Integer division cuts, so 24,900,000 bytes shows "24"; 9,999,999 still takes the decimal
    // branch below and rounds to "10.0".
    if (bytes > 9'999'999)
        return QString::number(bytes / 1'000'000);
    return QString::asprintf("%.1f", static_cast<double>(bytes) / 1'000'000.0);
}

}  // namespace

QString SendProgress::text() const
{
    if (total < 1)
        return step + QChar(0x2026);
    return step + QStringLiteral(" \u00B7 ") + sendProgressMegabytes(done) + QStringLiteral(" of ")
        + sendProgressMegabytes(total) + QStringLiteral(" MB");
}

double SendProgress::fraction() const
{
    if (total < 1)
        return 0.0;
    return std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
}

}  // namespace wendle
