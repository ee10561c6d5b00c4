#include "VeskarCore/Copy/Tidy.h"

#include "Common/PlatformWords.h"
#include "Platform/HomeFolders.h"
#include "VeskarCore/Copy/Private/Log.h"
#include "VeskarCore/Copy/Destinations.h"
#include "VeskarCore/Drives/WorkingDrive.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QDir>

namespace Tidy {

namespace {

using Info = ReadOnlyFile::Info;
using VerifiedCopy::Item;

// The sentences of kept originals.
namespace Why {
const QString notConfirmed = QStringLiteral("Not moved: you haven't clicked Move originals to Bin.");
const QString notDownloads = QStringLiteral("Only files from your Downloads folder go to the Bin.");
QString driveAway(const QString& drive) {
    return drive + QStringLiteral(" isn't plugged in, so Veskar can't check the copies. Nothing was moved.");
}
const QString notOurs = QStringLiteral("Not one of this copy's files.");
const QString gone = QStringLiteral("It isn't in Downloads any more.");
const QString changed = QStringLiteral("It changed after it was copied, so it stays.");
const QString unchecked = QStringLiteral("Its copy wasn't checked.");
QString onlyFromMemory(const QString& drive) {
    return QStringLiteral("Its copy on ") + drive +
           QStringLiteral(" could only be checked against memory, so the original stays.");
}
const QString copyMoved = QStringLiteral("Its copy isn't in Assets any more, so the original stays.");
QString copyDiffers(const QString& drive) {
    return QStringLiteral("Its copy on ") + drive + QStringLiteral(" didn't match when checked again, so the original stays.");
}
QString moveFailed(const QString& description) {
    return PlatformWords::operatingSystem + QStringLiteral(" couldn't move it to the Bin (") + description +
           QStringLiteral(").");
}
}  // namespace Why

QString standardized(const QString& path) {
    QString p = path;
    if (p == u"~" || p.startsWith(QStringLiteral("~/"))) p = QDir::homePath() + p.mid(1);
    return QDir::cleanPath(p);
}

bool isDirectory(const QString& path) {
    const auto facts = ReadOnlyFile::info(path);
    return facts && facts->kind == Info::Kind::directory;
}

// The folder is the user's own Downloads folder on this computer's disk (under
// its English name or the name the desktop gives it).
bool isDownloadsFolder(const std::optional<QString>& from, const QString& downloads) {
    if (!from || standardized(*from) != downloads) return false;
    const QString last = downloads.section(u'/', -1);
    const QString desktopName =
        Platform::userFolder(Platform::UserFolder::downloads, QDir::homePath()).section(u'/', -1);
    if (last != QStringLiteral("Downloads") && last != desktopName) return false;
    if (VerifiedCopy::liesOnDrive(downloads)) return false;
    return isDirectory(downloads);
}

bool drivePresent(const VerifiedCopy::Plan& plan, Catalog& catalog) {
    if (!WorkingDrive::isWritable(plan.target.uuid, plan.target.mount, catalog)) return false;
    try {
        return ReadOnlyFile::volumeInfo(plan.target.mount).uuid == plan.target.uuid;
    } catch (const std::exception& e) {
        // No facts of the volume there: the drive counts as away.
        VerifiedCopy::passedOver("reading the volume facts of", plan.target.mount, e);
        return false;
    }
}

bool sameOriginal(const std::optional<Info>& now, const Item& item) {
    return now->kind == Info::Kind::file && now->fileID == *item.fileID && now->size == item.size &&
           now->mtimeNs == item.mtimeNs;
}

// Why the original must stay, or nothing when it may go.
std::optional<QString> keepBecause(const VerifiedCopy::Outcome& copied, const QString& downloads,
                                   const VerifiedCopy::Plan& plan, Catalog& catalog, const WorkContext& work) {
    const Item& item = copied.item;
    if (item.source.contains(u'/') || item.source.startsWith(u'.') || !item.fileID) return Why::notOurs;
    const QString original = downloads + u'/' + item.source;
    const std::optional<Info> before = ReadOnlyFile::info(original);
    if (!before) return Why::gone;
    if (!sameOriginal(before, item)) return Why::changed;
    if (!item.hash) return Why::unchecked;
    // Where the copy's own read-back could only be answered from memory (a
    // drive served by a FUSE program, say), reading it again here would be
    // answered the same way: nothing proves what the drive keeps.
    if (copied.readBack == VerifiedCopy::ReadBackWay::maybeFromMemory) return Why::onlyFromMemory(plan.target.name);
    if (!VerifiedCopy::isAssetsFolder(item.folder, plan.target.uuid, catalog)) return Why::copyMoved;
    // The copy counts only where it was written: on the drive itself, with no
    // symbolic link or other volume on the way (a link could lead anywhere, to
    // the Downloads folder and its originals too).
    const QString folder = plan.target.mount + u'/' + item.folder;
    if (ReadOnlyFile::writeFenceProblem(folder, plan.target.mount)) return Why::copyMoved;
    const QString copy = folder + u'/' + item.name;
    const std::optional<Info> there = ReadOnlyFile::info(copy);
    if (!there || there->kind != Info::Kind::file || there->size != item.size) return Why::copyMoved;
    work.setCurrent(item.name);
    try {
        // Read from the drive itself: pages another program holds in memory
        // would show what was written, not what the drive keeps now.
        if (Fingerprint::ofFile(copy, item.size, Fingerprint::defaultChunk, ReadOnlyFile::Cache::fromDevice) != *item.hash)
            return Why::copyDiffers(plan.target.name);
    } catch (const std::exception& e) {
        // A copy that can't be read in full is no proof.
        VerifiedCopy::passedOver("reading again the copy", copy, e);
        return Why::copyDiffers(plan.target.name);
    }
    const std::optional<Info> after = ReadOnlyFile::info(original);
    if (!after) return Why::gone;
    if (!sameOriginal(after, item)) return Why::changed;
    return std::nullopt;
}

std::vector<Outcome> everyone(const std::vector<VerifiedCopy::Outcome>& copied, const QString& why) {
    std::vector<Outcome> out;
    for (const VerifiedCopy::Outcome& o : copied) out.push_back({o.item.name, Result::kept(why)});
    return out;
}

}  // namespace

std::vector<Outcome> binOriginals(const VerifiedCopy::Report& report, const VerifiedCopy::Plan& plan,
                                  const QString& downloadsGiven, bool userConfirmed, Catalog& catalog, const Bin& bin,
                                  const WorkContext& work) {
    const WorkContext::Binding bound(work);
    const std::vector<VerifiedCopy::Outcome> copied = report.copied();
    if (!userConfirmed) return everyone(copied, Why::notConfirmed);
    const QString downloads = standardized(downloadsGiven);
    const VerifiedCopy::FolderSource* from = plan.from<VerifiedCopy::FolderSource>();
    if (!isDownloadsFolder(from ? std::optional<QString>(from->folder) : std::nullopt, downloads))
        return everyone(copied, Why::notDownloads);
    if (!drivePresent(plan, catalog)) return everyone(copied, Why::driveAway(plan.target.name));

    work.setTotal(static_cast<int64_t>(copied.size()), report.copiedBytes());
    std::vector<Outcome> out;
    for (const VerifiedCopy::Outcome& o : copied) {
        const Item& item = o.item;
        std::optional<QString> why = keepBecause(o, downloads, plan, catalog, work);
        if (!why) {
            if (const auto failed = bin(QUrl::fromLocalFile(downloads + u'/' + item.source)))
                why = Why::moveFailed(*failed);
        }
        out.push_back({item.name, why ? Result::kept(*why) : Result::binned()});
        work.advance(1, item.size);
    }
    return out;
}

}  // namespace Tidy
