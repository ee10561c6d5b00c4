#include "VeskarCore/Files/ReadOnlyFile.h"
#include "Common/SafeFiles.h"
#include "Platform/Folders.h"
#include "Platform/MountPlace.h"

#include <QFile>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <pwd.h>

namespace ReadOnlyFile {

namespace {

std::mutex fenceHookLock;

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
    // not. The top is held open for the walk: its mount stays, so its id can't
    // pass to another mount made meanwhile (one at its place, say).
    const SafeFiles::Fd top(
        ::open(QFile::encodeName(base).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const std::optional<MountPlace> topPlace = top.ok() ? MountPlace::of(top.get()) : std::nullopt;
    if (!topPlace) return FenceProblem{FenceKind::driveMissing, rootName, rootName + " isn't plugged in."};

    const std::shared_ptr<const FenceWalkHook> hook = fenceWalkHook();
    QString current = base;
    for (const QString& piece : wanted.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts)) {
        current += u'/' + piece;
        if (hook) (*hook)(current);
        const std::optional<Info> here = info(current);
        if (!here) return std::nullopt;  // the rest is made below folders that passed
        const QString relative = current.mid(prefix.size());
        switch (here->kind) {
        case Info::Kind::directory:
            if (const std::optional<MountPlace> place = MountPlace::of(current); !place || !place->sameVolume(*topPlace))
                return FenceProblem{FenceKind::otherDrive, relative,
                                    relative + " is on another drive, so Veskar won't write there."};
            break;
        case Info::Kind::symlink:
            return FenceProblem{
                FenceKind::link, relative,
                relative + " is a shortcut (symlink) to somewhere else, so Veskar won't write through it."};
        case Info::Kind::file:
        case Info::Kind::other:
            return FenceProblem{FenceKind::notAFolder, relative, relative + " isn't a folder."};
        }
    }
    return std::nullopt;
}

void setFenceWalkHook(FenceWalkHook hook) {
    std::lock_guard l(fenceHookLock);
    fenceHookSlot() = hook ? std::make_shared<const FenceWalkHook>(std::move(hook)) : nullptr;
}

}  // namespace ReadOnlyFile
