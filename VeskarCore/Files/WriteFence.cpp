#include "VeskarCore/Files/ReadOnlyFile.h"
#include "Common/SafeFiles.h"
#include "Platform/Folders.h"
#include "Platform/MountPlace.h"

#include <QFile>
#include <atomic>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>

namespace ReadOnlyFile {

namespace {

std::mutex fenceHookLock;
std::atomic<bool> fenceUniqueMounts{true};

std::shared_ptr<const FenceWalkHook>& fenceHookSlot() {
    static auto* slot = new std::shared_ptr<const FenceWalkHook>;
    return *slot;
}

std::shared_ptr<const FenceWalkHook> fenceWalkHook() {
    std::lock_guard l(fenceHookLock);
    return fenceHookSlot();
}

QString expandTilde(const QString& path) {
    if (!path.startsWith(u'~')) return path;
    const qsizetype slash = path.indexOf(u'/');
    const QString user = path.mid(1, slash < 0 ? -1 : slash - 1);
    QString home;
    if (user.isEmpty()) {
        home = Platform::homeFolder();
    } else if (const passwd* pw = getpwnam(QFile::encodeName(user).constData()); pw && pw->pw_dir) {
        home = QFile::decodeName(pw->pw_dir);
    } else {
        return path;  // an unknown user: left as written
    }
    return slash < 0 ? home : home + path.mid(slash);
}

}  // namespace

QString standardizedPath(const QString& path) {
    const QString expanded = expandTilde(path);
    const bool absolute = expanded.startsWith(u'/');
    QStringList pieces;
    for (const QString& piece : expanded.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u".") continue;
        if (piece == u"..") {
            if (!pieces.isEmpty() && pieces.last() != u"..") {
                pieces.removeLast();
                continue;
            }
            if (absolute) continue;  // "/.." is "/"
        }
        pieces << piece;
    }
    const QString joined = pieces.join(u'/');
    if (absolute) return u'/' + joined;
    return joined.isEmpty() && !expanded.isEmpty() ? QStringLiteral(".") : joined;
}

std::optional<FenceProblem> writeFenceProblem(const QString& target, const QString& root) {
    for (const QString& piece : target.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u"." || piece == u"..")
            return FenceProblem{FenceKind::notPlain, target, target + " isn't a plain path."};
    }
    // A name on disk is its bytes: a composed and a decomposed accent are two
    // folders, so the walk goes through the names the write will use.
    const QString base = standardizedPath(root);
    const QString wanted = standardizedPath(target);
    const QString rootName = base.section(u'/', -1);
    const QString prefix = base + u'/';
    if (!wanted.startsWith(prefix))
        return FenceProblem{FenceKind::outside, wanted, wanted + " isn't inside " + rootName + "."};

    // Another drive is told by its mount: a folder in a btrfs subvolume (a
    // device number of its own) is on the drive, a folder bound over another is
    // not. Where the kernel gives mount ids that are never given again, nothing
    // is held: a volume mounted in the drive's place meanwhile has an id of its
    // own, and an eject meanwhile is not refused as busy.
    const auto missing = [&rootName] {
        return FenceProblem{FenceKind::driveMissing, rootName, rootName + " isn't plugged in."};
    };
    MountPlace::Ids ids = fenceUniqueMounts.load() ? MountPlace::Ids::unique : MountPlace::Ids::reusable;
    std::optional<MountPlace> topPlace =
        ids == MountPlace::Ids::unique ? MountPlace::of(base, MountPlace::Last::notFollowed, ids) : std::nullopt;
    std::optional<VolumeHold> hold;
    SafeFiles::Fd top;
    if (!topPlace || !topPlace->mount) {
        // Elsewhere ids are given again, so the top is held open for the walk
        // (its id can't pass to another mount made meanwhile), counted as a
        // walk of the volume: an eject waits for it instead of finding the
        // volume busy. A volume being let go is as good as gone.
        ids = MountPlace::Ids::reusable;
        try {
            hold.emplace(base);
        } catch (const ReadError&) {
            return missing();
        }
        top = SafeFiles::Fd(::open(QFile::encodeName(base).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        topPlace = top.ok() ? MountPlace::of(top.get()) : std::nullopt;
    }
    if (!topPlace || topPlace->mode != S_IFDIR) return missing();
    // With nothing held, the top unmounted in the walk leaves its bare mount
    // point, where nothing is made in the drive's name.
    const auto topGone = [&] {
        if (hold) return hold->leaving();
        const std::optional<MountPlace> now = MountPlace::of(base, MountPlace::Last::notFollowed, ids);
        return !now || !now->sameVolume(*topPlace);
    };

    const std::shared_ptr<const FenceWalkHook> hook = fenceWalkHook();
    QString current = base;
    for (const QString& piece : wanted.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts)) {
        current += u'/' + piece;
        if (hook) (*hook)(current);
        if (hold && hold->leaving()) return missing();
        // The kind comes from the same look as the mount, so a folder swapped
        // for a link in between is not taken for the folder.
        const std::optional<MountPlace> here = MountPlace::of(current, MountPlace::Last::notFollowed, ids);
        if (!here) {
            if (topGone()) return missing();
            return std::nullopt;  // the rest is made below folders that passed
        }
        const QString relative = current.mid(prefix.size());
        switch (here->mode) {
        case S_IFDIR:
            if (!here->sameVolume(*topPlace))
                return FenceProblem{FenceKind::otherDrive, relative,
                                    relative + " is on another drive, so Veskar won't write there."};
            break;
        case S_IFLNK:
            return FenceProblem{
                FenceKind::link, relative,
                relative + " is a shortcut (symlink) to somewhere else, so Veskar won't write through it."};
        default:
            return FenceProblem{FenceKind::notAFolder, relative, relative + " isn't a folder."};
        }
    }
    return std::nullopt;
}

void setFenceUsesUniqueMounts(bool use) { fenceUniqueMounts = use; }

void setFenceWalkHook(FenceWalkHook hook) {
    std::lock_guard l(fenceHookLock);
    fenceHookSlot() = hook ? std::make_shared<const FenceWalkHook>(std::move(hook)) : nullptr;
}

}  // namespace ReadOnlyFile
