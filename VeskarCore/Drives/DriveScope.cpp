/*
 * Decides which mounted volumes the application may see, and whether it runs with the test catalog
 * and the test home. Two property-list entries are turned into a scope, and the scope into a
 * filter that judges a volume by the last component of its mount point. The allow-list is read
 * when the allowlist filter is made, and that filter keeps its own set of names. With neither
 * entry usable the scope is fake, and a list that cannot be read allows no real drive.
 */
#include "VeskarCore/Drives/DriveScope.h"

#include "Platform/Folders.h"

#include "Common/Log.h"
#include "VeskarCore/Drives/DrivesLog.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QByteArray>

namespace {

constexpr int64_t kAllowlistLimit = 65536;

QString lastComponent(const QString& path) {
    // "/media/CARD/" gives "CARD". The root keeps its one slash here and ends up with an empty
    // name.
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    const qsizetype slash = p.lastIndexOf(u'/');
    return slash < 0 ? p : p.mid(slash + 1);
}

bool isLineBreak(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\u0085' || c == u'\u2028' ||
           c == u'\u2029';
}

}  // namespace

namespace DriveScopes {

DriveScope choose(const std::optional<Platform::PropertyList::Value>& driveScope,
                  const std::optional<Platform::PropertyList::Value>& testMode) {
    // Words are compared exactly: "All" matches none of them and falls through to the test mode.
    if (driveScope && std::holds_alternative<QString>(*driveScope)) {
        const QString& word = std::get<QString>(*driveScope);
        if (word == u"fake") return DriveScope::fake;
        if (word == u"allowlist") return DriveScope::allowlist;
        if (word == u"all") return DriveScope::all;
    }
    // Only a Boolean false counts; the string "false" still gives fake.
    if (testMode && std::holds_alternative<bool>(*testMode) && !std::get<bool>(*testMode)) {
        return DriveScope::allowlist;
    }
    return DriveScope::fake;
}

DriveScope chooseAtStartUp() {
    return choose(Platform::PropertyList::value(QStringLiteral("VeskarDriveScope")),
                  Platform::PropertyList::value(QStringLiteral("VeskarTestMode")));
}

std::function<bool(const QString&)> volumeFilter(DriveScope scope) {
    switch (scope) {
    case DriveScope::fake:
        return RealDrives::isFake;
    case DriveScope::allowlist: {
        QSet<QString> names = RealDrives::allowed();
        // The names move into the filter, so later edits to the file show only in a filter made
        // anew.
        return [names = std::move(names)](const QString& mountPoint) {
            // Test volumes are ruled out first because isAllowed lets them through.
            return !RealDrives::isFake(mountPoint) && RealDrives::isAllowed(mountPoint, names);
        };
    }
    case DriveScope::all:
        break;
    }
    return RealDrives::everydayAllows;
}

bool allowsDiskImages(DriveScope scope) { return scope != DriveScope::all; }

bool usesTestCatalog(DriveScope scope) { return scope == DriveScope::fake; }
bool usesTestHome(DriveScope scope) { return scope != DriveScope::all; }

}  // namespace DriveScopes

namespace RealDrives {

QString allowlistPath() {
    return Platform::applicationSupportFolder() + QStringLiteral("/real-drives-allowed.txt");
}

QSet<QString> allowed() {
    try {
        return parseAllowlist(ReadOnlyFile::readSmall(allowlistPath(), kAllowlistLimit));
    } catch (const std::exception&) {
        Log::missed(drivesLog(), QStringLiteral("reading the list of real drives allowed"));
        return {};
    }
}

QSet<QString> parseAllowlist(const QByteArray& bytes) {
    // fromUtf8 replaces invalid sequences with U+FFFD.
    const QString text = QString::fromUtf8(bytes);
    QSet<QString> names;
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        const QString line = text.mid(start, end - start).trimmed();
        // Only a "#" at the start of a line marks a comment: "CARD # mine" is taken whole as a
        // name.
        if (!line.isEmpty() && !line.startsWith(u'#')) names.insert(line.normalized(QString::NormalizationForm_C));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text.at(i).unicode())) continue;
        take(i);
        start = i + 1;
    }
    // Takes a last line without a line break; after a final break this is an empty line, which is
    // skipped.
    take(text.size());
    return names;
}

bool isFake(const QString& mountPoint) { return lastComponent(mountPoint).startsWith(QStringLiteral("FAKE")); }

bool everydayAllows(const QString& mountPoint) { return !isFake(mountPoint); }

bool isAllowed(const QString& mountPoint, const QSet<QString>& allowlist) {
    if (isFake(mountPoint)) return true;
    const QString name = lastComponent(mountPoint).normalized(QString::NormalizationForm_C);
    if (allowlist.contains(name)) return true;
    // Names from parseAllowlist are composed already and found above; this pass serves sets filled
    // elsewhere with decomposed accents.
    for (const QString& listed : allowlist) {
        if (listed.normalized(QString::NormalizationForm_C) == name) return true;
    }
    return false;
}

}  // namespace RealDrives
