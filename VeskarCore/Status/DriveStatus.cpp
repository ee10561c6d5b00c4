#include "VeskarCore/Status/DriveStatus.h"

#include "VeskarCore/Status/StatusWords.h"

namespace Summary {

QString workingHeadline(int64_t free) { return bytes(free) + QStringLiteral(" free"); }

QString workingCapacity(int64_t free, int64_t capacity) {
    return QStringLiteral("of ") + bytes(capacity) + dot + number(percentFull(free, capacity)) +
           QStringLiteral("% full");
}

QString gettingToKnow(const QString& name, const DriveScanner::KnowProgress& progress,
                      std::optional<double> timeLeft, bool waiting, bool paused) {
    QString text = QStringLiteral("Getting to know ") + name + dot + bytes(progress.doneBytes) +
                   QStringLiteral(" of ") + bytes(progress.totalBytes);
    if (paused) return text + dot + QStringLiteral("paused");
    if (waiting) return text + dot + QStringLiteral("waiting for the card");
    if (timeLeft) return text + dot + left(*timeLeft);
    return text;
}

QString backupDriveLine(const QString& /*name*/, bool pluggedIn, int64_t percentKnown, Date lastSeen, bool read,
                        bool checksOn, bool backsUp) {
    if (!read && !pluggedIn) {
        return QStringLiteral(
            "A backup drive Veskar hasn't read yet. Plug it in once and Veskar reads it in the background.");
    }
    QString lead;
    if (backsUp) {
        lead = QStringLiteral(
            "A backup drive: Veskar backs up to it, adding checked copies and never changing or deleting anything on it.");
    } else if (checksOn) {
        lead = QStringLiteral("A backup drive: Veskar only reads it, and checks your working drives against it.");
    } else {
        lead = QStringLiteral(
            "A backup drive: Veskar only reads it, and gets it ready for when you switch on Backup checks.");
    }
    if (percentKnown < 100) {
        return lead + QLatin1Char(' ') + number(percentKnown) + QStringLiteral("% fingerprinted") + emDash +
               (pluggedIn ? QStringLiteral("until it's done, files on it don't count as backed up yet.")
                          : QStringLiteral("plug it in to carry on."));
    }
    if (pluggedIn) return lead;
    return lead + QStringLiteral(" Remembered from ") + dayAndDate(lastSeen) + QLatin1Char('.');
}

QString backupKnowNote(const QString& name) {
    return QStringLiteral("You can unplug ") + name +
           QStringLiteral(" any time: it carries on where it stopped next time. Cards always come first.");
}

QString gettingToKnowNote(const QString& name) {
    return QStringLiteral("You don't need to wait for it: while ") + name +
           QStringLiteral(" is plugged in, cards are checked against it directly. This is so Veskar can check cards "
                          "later with ") +
           name + QStringLiteral(" unplugged.");
}

QString workingUnplugged(const QString& name, Date lastSeen) {
    return QStringLiteral("Not plugged in. Showing what was on ") + name +
           QStringLiteral(" when it was last connected, ") + dayAndDate(lastSeen) + QLatin1Char('.');
}

std::optional<QString> unpluggedBanner(const BrowseResult& drive) {
    if (drive.pluggedIn) return std::nullopt;
    return QStringLiteral("Not plugged in. Showing what was on ") + drive.drive +
           QStringLiteral(" when it was last connected, ") + shortDate(drive.lastSeen) +
           QStringLiteral(". Plug it in to open files.");
}

QString browserStatusBar(int64_t items, int64_t free) {
    return grouped(items) + QLatin1Char(' ') + plural(items, QStringLiteral("item"), QStringLiteral("items")) + dot +
           bytes(free) + QStringLiteral(" available");
}

QString driveFooter(const BrowseResult& drive) {
    QString text = bytes(drive.capacity) + QStringLiteral(" drive") + dot + bytes(drive.used()) + QStringLiteral(" used") + dot +
                   bytes(drive.free) + QStringLiteral(" free");
    if (!drive.pluggedIn) text += dot + QStringLiteral("as of ") + shortDate(drive.lastSeen);
    return text;
}

}  // namespace Summary
