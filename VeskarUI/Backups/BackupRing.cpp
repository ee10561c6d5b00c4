/*
 * Turns the runner's byte counts into a share and paints it as a ring, or as a spinner when there
 * is no share.
 */
#include "VeskarUI/Backups/BackupRing.h"

#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

namespace BackupRing {

std::optional<double> fraction(const BackupRunner& runner, const QString& backup) {
    const auto entry = runner.progress().find(backup);
    // A total below 1 counts as unknown, which also keeps the division from dividing by zero.
    if (entry == runner.progress().end() || entry->second.bytesTotal < 1) return std::nullopt;
    return std::clamp(static_cast<double>(entry->second.bytesDone) / entry->second.bytesTotal, 0.0, 1.0);
}

QString tip(const BackupRunner& runner, const QString& backup) {
    const auto line = runner.line(backup);
    return line ? line->first + u'\n' + line->second : QString();
}

void paint(QPainter& p, const QRectF& box, const QPalette& palette, std::optional<double> fraction) {
    if (!fraction) {
        Spinner::paint(p, box, palette, Spinner::angleNow());
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by 1.5 so the 2.5-wide pen, reaching 1.25 outward, stays inside the box.
    const QRectF ring = box.adjusted(1.5, 1.5, -1.5, -1.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Look::ink(palette, Look::tertiary), 2.5));
    p.drawEllipse(ring);
    p.setPen(QPen(Look::systemBlue(palette), 2.5, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree, from twelve o'clock, negative being clockwise: 0.25
    // spans -1440, a quarter turn.
    p.drawArc(ring, 90 * 16, -static_cast<int>(*fraction * 360 * 16));
    p.restore();
}

}  // namespace BackupRing
