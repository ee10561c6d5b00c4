#pragma once
#include <QString>
#include <optional>

class BackupRunner;
class QPainter;
class QPalette;
class QRectF;

// A backup drive's running backup as a row's state: a ring filled by the
// bytes done over the bytes in all, a spinner before the total is known.
namespace BackupRing {

// The share done, 0 to 1; none before a byte total (or without a backup to the drive).
std::optional<double> fraction(const BackupRunner& runner, const QString& backup);
// The runner's two-line summary of the drive's backup, for the row's tooltip.
QString tip(const BackupRunner& runner, const QString& backup);
void paint(QPainter& p, const QRectF& box, const QPalette& palette, std::optional<double> fraction);

}  // namespace BackupRing
