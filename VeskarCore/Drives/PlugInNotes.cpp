/*
 * Keeps a short history as one JSON text in a catalog setting, and supplies the wording used when
 * a volume can't be told apart from others. Adding a line loads the whole list, appends, trims and
 * writes everything back. Adding and listing share one loader, which separates a setting that
 * could not be read from one that holds nothing usable: the first blocks writing, the second
 * counts as an empty list. Catalog failures end in the drives log, not with the caller.
 */
#include "VeskarCore/Drives/PlugInNotes.h"

#include "Common/PlatformWords.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "Common/JsonRecord.h"
#include "Common/JsonText.h"
#include "Common/Log.h"
#include "VeskarCore/Drives/DrivesLog.h"

#include <QLocale>
#include <QTimeZone>

namespace PlugInNotes {
namespace {

const QString kKey = QStringLiteral("plugins.notes");
const QString kSeparator = QStringLiteral(" \u00B7 ");

// The stored lines; nothing when the setting cannot be read. A missing value
// or one that is not a JSON array of strings reads as an empty list.
std::optional<QStringList> stored(Catalog& catalog) {
    std::optional<QString> value;
    try {
        value = catalog.setting(kKey);
    } catch (const std::exception&) {
        Log::passedOver(drivesLog(), QStringLiteral("reading the plug-in notes"));
        // Kept apart from an empty list so that add() can tell "could not look" from "nothing
        // there".
        return std::nullopt;
    }
    QStringList lines;
    if (!value) return lines;
    try {
        const Json j = JsonKit::parsed(value->toStdString());
        if (!j.is_array()) return QStringList{};
        lines = JsonRecord::get<QStringList>(j);
    } catch (const JsonKit::ReadError&) {
        Log::passedOver(drivesLog(), QStringLiteral("reading the stored plug-in notes"));
        // Damaged text counts as empty, so the next add() replaces it with a fresh one-line list.
        return QStringList{};
    }
    return lines;
}

}  // namespace

QString noIDWhy() { return PlatformWords::operatingSystem + QStringLiteral(" gives it no ID number"); }
QString twinWhy() { return QStringLiteral("another card with the same ID number is plugged in"); }
QString twinDriveWhy() { return QStringLiteral("another drive with the same ID number is plugged in"); }
QString copyStopped(const QString& reason) { return QStringLiteral("The copy stopped: ") + reason; }

// The reason carries no full stop because it is also embedded in log lines; as a sentence of its
// own it gets one here.
QString twinDriveStopped() { return copyStopped(twinDriveWhy() + u'.'); }

CardLine noIDLine(const QString&) {
    return {QStringLiteral("Can't be checked"),
            PlatformWords::operatingSystem +
                QStringLiteral(" gives this card no ID number, so Veskar can't tell it apart from other cards. "
                               "Copy it in your ") +
                PlatformWords::fileManager + QStringLiteral(" for now.")};
}

CardLine twinLine(const QString&) {
    return {QStringLiteral("Can't be checked"),
            QStringLiteral("Another card with the same ID number is plugged in, so Veskar can't tell them apart. "
                           "Take one out and Veskar checks the other.")};
}

CardLine twinDriveLine(const QString&) {
    return {QStringLiteral("Can't be checked"),
            QStringLiteral("Another drive with the same ID number is plugged in, so Veskar can't tell them apart and "
                           "copies to neither. Take one out and Veskar uses the other.")};
}

QString line(const QString& name, const QString& what, const std::optional<QString>& why, Date at) {
    const QDateTime local = at.toQDateTime().toTimeZone(QTimeZone::systemTimeZone());
    // The C locale keeps digits and layout the same whatever the user's language. The zone is
    // applied now and only text is stored, so a later change of time zone leaves old lines as they
    // are.
    QString result = QLocale::c().toString(local, QStringLiteral("yyyy-MM-dd HH:mm:ss")) + kSeparator + name +
                     kSeparator + what;
    if (why) result += kSeparator + *why;
    return result;
}

void add(const QString& name, const QString& what, const std::optional<QString>& why, Catalog& catalog, Date at) {
    auto lines = stored(catalog);
    // Going on with an empty list here would overwrite all the kept lines with this single one.
    if (!lines) return;
    lines->append(line(name, what, why, at));
    // With 201 lines, end - 200 is the second line, so just the first goes; a longer stored list
    // shrinks to 200 in one step.
    if (lines->size() > kLimit) lines->erase(lines->begin(), lines->end() - kLimit);
    try {
        catalog.setSetting(kKey, QString::fromStdString(JsonRecord::put(*lines).dump()));
    } catch (const std::exception&) {
        // The log keeps its old value; the new line is lost.
        Log::passedOver(drivesLog(), QStringLiteral("adding a plug-in note about ") + name);
    }
}

QStringList all(Catalog& catalog) { return stored(catalog).value_or(QStringList{}); }

QString text(Catalog& catalog) {
    QStringList lines = all(catalog);
    // A setting that cannot be read ends up here too, since all() turns it into an empty list.
    if (lines.isEmpty()) lines << QStringLiteral("(nothing yet)");
    lines.prepend(
        QStringLiteral("What Veskar saw plugged in (newest last; drive names only, nothing about files):"));
    return lines.join(u'\n');
}

}  // namespace PlugInNotes
