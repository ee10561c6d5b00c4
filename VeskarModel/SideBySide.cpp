#include "VeskarModel/AppModel.h"
#include "VeskarModel/DayYear.h"
#include "VeskarModel/Flow.h"

#include "VeskarCore/Browse/OpenBoth.h"
#include "VeskarCore/Copy/Destinations.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Status/CardStatus.h"

#include <QFile>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>

// Pointing a card's files at a folder of its working drive (the open panel),
// and the file-manager windows side by side: a card beside where its files go,
// a project beside its backup copy, and the hot key that picks what to open.

namespace {

// The path with every link and "." or ".." resolved, and the file system it lies
// on; nothing when it cannot be resolved.
struct Resolved {
    QString path;
    dev_t device = 0;
};
std::optional<Resolved> resolve(const QString& path) {
    char buffer[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), buffer)) return std::nullopt;
    struct stat facts {};
    if (::stat(buffer, &facts) != 0) return std::nullopt;
    return Resolved{QFile::decodeName(buffer), facts.st_dev};
}

// The part of `chosen` below `mount`, only when the chosen folder, links resolved,
// lies strictly inside the mount on the mount's own file system.
std::optional<QString> folderOnDrive(const QString& chosen, const QString& mount) {
    const std::optional<Resolved> folder = resolve(chosen);
    const std::optional<Resolved> root = resolve(mount);
    if (!folder || !root || folder->device != root->device) return std::nullopt;
    const QString prefix = root->path.endsWith(u'/') ? root->path : root->path + u'/';
    if (!folder->path.startsWith(prefix) || folder->path.size() == prefix.size()) return std::nullopt;
    return folder->path.mid(prefix.size());
}

int thisYear(Date now) { return now.toQDateTime().toLocalTime().date().year(); }

}  // namespace

std::optional<FolderTemplate> AppModel::heldLayout(const QString& drive, const std::optional<QString>& card) const {
    onModelThread();
    if (std::optional<FolderTemplate> known = driveLayout(drive)) return known;
    const auto result = card ? cards_.value(*card, &CardSession::check1) : nullptr;
    if (result && result->targetUUID == drive) return cards_.session(*card)->targetLayout();
    return std::nullopt;
}

void AppModel::withLayout(const QString& drive, const std::optional<QString>& card,
                          std::function<void(const FolderTemplate&)> then) {
    onModelThread();
    if (const std::optional<FolderTemplate> held = heldLayout(drive, card)) return then(*held);
    // A layout that could not be read is logged by the read, and nothing opens.
    trackJob([this, drive, then = std::move(then)]() -> Task {
        return readLayouts(QStringList{drive}, [this, drive, then] {
            if (const std::optional<FolderTemplate> read = driveLayout(drive)) then(*read);
        });
    });
}

namespace {

// What the folder question carries from step to step: the folder the panel
// opens at, the answer, and the answer's part below the drive's root.
struct FolderAsking {
    QString start;
    std::optional<QString> chosen;
    std::optional<QString> relative;
    bool project = false;
};

}  // namespace

void AppModel::askFolder(const FolderQuestion& asked, const FolderTemplate& layout) {
    // Where the panel opens and what the answer is are looked at on the drive
    // and in the catalog off this thread; the panel itself is modal, on it.
    Catalog* catalog = catalog_.get();
    trackJob([this, asked, layout, catalog]() -> Task {
        return Flow<FolderAsking>(this, userInitiated_, QStringLiteral("asking where the files of ") + asked.card +
                                                            QStringLiteral(" go"))
            .step([asked, layout](FolderAsking& a, const WorkContext&) {
                a.start = OpenBoth::nearestFolder(asked.mountPoint, layout.base(asked.year)).url.toLocalFile();
            })
            .now([this, asked](FolderAsking& a) {
                a.chosen = hooks_.folderPicking.chooseFolder(a.start, QStringLiteral("Copy here"), asked.question);
                return a.chosen && !a.chosen->isEmpty() ? FlowNext::go : FlowNext::end;
            })
            .step([asked, catalog](FolderAsking& a, const WorkContext&) {
                a.relative = folderOnDrive(*a.chosen, asked.mountPoint);
                a.project = a.relative && VerifiedCopy::canCopy(*a.relative, asked.working.uuid, *catalog);
            })
            .now([this, asked, layout](FolderAsking& a) {
                const QString& name = asked.working.name;
                if (!a.relative) {
                    setMessage(ModelMessage::notice(QStringLiteral("Pick a folder on %1.").arg(name), name));
                    return;
                }
                if (!a.project) {
                    setMessage(ModelMessage::notice(
                        Summary::notAProject(a.relative->section(u'/', -1), name, layout), name));
                    return;
                }
                // Keeping the folder plans the card again once its groups are worked again.
                if (asked.groups.empty() || !cards_.open(asked.card).rememberDestination(*a.relative, asked.groups))
                    cards_.open(asked.card).refreshCopyPlan();
                if (asked.inPopover) {
                    setPopoverFocus(asked.card);
                    hooks_.windows.needsAttention(asked.card);
                }
            })
            .start();
    });
}

void AppModel::planSideBySide(std::function<OpenBoth::Plan()> plan, const QString& screen) {
    onModelThread();
    // The plan looks at which folders are there: off this thread.
    struct SideBySidePlanning {};
    trackJob([this, plan = std::move(plan), screen]() -> Task {
        return Flow<SideBySidePlanning>(this, userInitiated_, QStringLiteral("planning the windows side by side"))
            .step([plan](SideBySidePlanning&, const WorkContext&) { return plan(); },
                  [this, screen](SideBySidePlanning&, OpenBoth::Plan made) { openSideBySide(made, screen); })
            .start();
    });
}

void AppModel::openSideBySide(const OpenBoth::Plan& plan, const QString& screen) {
    onModelThread();
    if (hooks_.windows.sideBySide) {
        hooks_.windows.sideBySide(plan);
        return;
    }
    const OpenBoth::Windows windows = OpenBoth::windows(plan);
    std::optional<QString> refused;
    const bool arranged = static_cast<bool>(hooks_.windows.arrangeWindows);
    if (arranged) refused = hooks_.windows.arrangeWindows(windows.left, windows.right, screen);
    if (!arranged || refused) {
        if (!plan.select.empty())
            hooks_.desktop.selectInFileManager(QList<QUrl>(plan.select.begin(), plan.select.end()));
        else if (plan.leftFolder)
            hooks_.desktop.openInFileManager(*plan.leftFolder);
        if (plan.folder) hooks_.desktop.openInFileManager(*plan.folder);
    }
    if (refused) {
        setMessage(*refused);
        return;
    }
    QStringList pieces;
    if (plan.note) pieces << plan.note->sentence;
    if (windows.leftOut == 1)
        pieces << QStringLiteral("1 more file is in another folder on the card.");
    else if (windows.leftOut > 1)
        pieces << QStringLiteral("%1 more files are in another folder on the card.").arg(windows.leftOut);
    if (!pieces.isEmpty()) setMessage(pieces.join(u' '));
}

void AppModel::openBoth(const QString& projectPath, const QString& drive) {
    onModelThread();
    if (const Check2Result* check = knownDrives_.value(drive, &KnownDrive::check2)) {
        for (const Check2Result::Project& project : check->projects) {
            if (project.path == projectPath) {
                openBoth(project, drive);
                return;
            }
        }
    }
    openBoth(Check2Result::Project::folder(projectPath), drive);
}

void AppModel::openBoth(const Check2Result::Project& project, const QString& drive) {
    onModelThread();
    const auto working = mounts().find(drive);
    if (working == mounts().end()) return;
    std::map<QString, QString> backupsByName;
    for (const DriveRecord& backup : driveList_.backups()) {
        if (const auto mount = mounts().find(backup.uuid); mount != mounts().end())
            backupsByName[backup.name] = mount->second;
    }
    planSideBySide([project, mount = working->second, backupsByName] {
        return OpenBoth::forProject(project, mount, backupsByName);
    });
}

std::optional<DriveRecord> AppModel::shortcutCard() const {
    onModelThread();
    const std::vector<DriveRecord> cards = driveList_.connectedCards();
    for (const DriveRecord& c : cards) {
        if (cards_.has(c.uuid, &CardSession::copying)) return c;
    }
    // A card without a session is ready only while its copy result shows.
    auto readyForSideBySide = [&](const DriveRecord& c) {
        const CardSession* session = cards_.session(c.uuid);
        return session ? session->readyForSideBySide() : copyResult_ && copyResult_->card == c.uuid;
    };
    auto readyNamed = [&](const std::optional<QString>& id) -> std::optional<DriveRecord> {
        if (!id) return std::nullopt;
        for (const DriveRecord& c : cards) {
            if (c.uuid == *id && readyForSideBySide(c)) return c;
        }
        return std::nullopt;
    };
    if (popoverShown_) {
        if (auto c = readyNamed(popoverFocus_)) return c;
    }
    if (auto c = readyNamed(selection_)) return c;
    for (const DriveRecord& c : cards) {
        if (readyForSideBySide(c)) return c;
    }
    return std::nullopt;
}

void AppModel::openBothShortcut() {
    onModelThread();
    // The open sort window comes first: its downloads beside the project's
    // Assets folder, while its copy runs or once that folder is there.
    if (sorting_->state()) {
        const std::optional<SortTarget> target = sorting_->target();
        if (target && (sorting_->progress() || target->assetsExists)) {
            sorting_->openSideBySide();
            return;
        }
    }
    const QString screen = hooks_.windows.builtInScreen();
    if (const std::optional<DriveRecord> card = shortcutCard()) {
        if (CardSession* session = cards_.session(card->uuid)) session->openBoth(std::nullopt, screen);
        return;
    }
    const std::optional<DriveRecord> working = workingDrive();
    if (!working) return;
    const auto workingMount = mounts().find(working->uuid);
    if (workingMount == mounts().end()) return;
    const std::vector<DriveRecord> cards = driveList_.connectedCards();
    auto named = [&](const std::optional<QString>& id) -> std::optional<DriveRecord> {
        if (!id) return std::nullopt;
        for (const DriveRecord& c : cards) {
            if (c.uuid == *id) return c;
        }
        return std::nullopt;
    };
    std::optional<DriveRecord> picked = popoverShown_ ? named(popoverFocus_) : std::nullopt;
    if (!picked) picked = named(selection_);
    if (!picked && !cards.empty()) picked = cards.front();
    std::optional<QString> cardMount;
    QStringList cardFiles;
    if (picked) {
        if (const auto m = mounts().find(picked->uuid); m != mounts().end()) cardMount = m->second;
        if (const auto result = cards_.value(picked->uuid, &CardSession::check1); result) {
            for (const Check1Result::File& f : result->files) cardFiles << f.path;
        }
    }
    withLayout(working->uuid, std::nullopt,
               [this, mount = workingMount->second, cardMount, cardFiles, screen](const FolderTemplate& layout) {
                   planSideBySide([mount, layout, cardMount, cardFiles, year = thisYear(now())] {
                       return OpenBoth::forBrowsing(mount, layout, cardMount, cardFiles, year);
                   }, screen);
               });
}

void AppModel::openNearestFolder(const QString& path, const DriveRecord& drive) {
    onModelThread();
    const auto mount = mounts().find(drive.uuid);
    if (mount == mounts().end()) {
        setMessage(ModelMessage::notice(QStringLiteral("Plug in %1 to open it.").arg(drive.name), drive.name));
        return;
    }
    // Which folders are there is looked at off this thread.
    struct NearestLook {};
    trackJob([this, root = mount->second, path]() -> Task {
        return Flow<NearestLook>(this, userInitiated_, QStringLiteral("opening the folder nearest to ") + path)
            .step([root, path](NearestLook&, const WorkContext&) { return OpenBoth::nearestFolder(root, path).url; },
                  [this](NearestLook&, QUrl url) { hooks_.desktop.openInFileManager(url); })
            .start();
    });
}
