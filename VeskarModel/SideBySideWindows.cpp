#include "VeskarModel/SideBySideWindows.h"

#include "VeskarCore/Copy/Destinations.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Cards/CopyOutcomes.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/KnownDrives.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/Hooks.h"
#include "VeskarModel/Popover.h"
#include "VeskarModel/SideBySideWindowsHost.h"
#include "VeskarModel/Sorting/SortSession.h"
#include "Platform/MountPlace.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QThread>
#include <QUrl>

#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The path with every link and "." or ".." resolved, and the mount it lies on;
// nothing when it cannot be resolved.
struct Resolved {
    QString path;
    MountPlace place;
};
std::optional<Resolved> resolve(const QString& path) {
    char buffer[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), buffer)) return std::nullopt;
    const QString real = QFile::decodeName(buffer);
    const std::optional<MountPlace> place = MountPlace::of(real);
    if (!place) return std::nullopt;
    return Resolved{real, *place};
}

// The part of `chosen` below `mount`, only when the chosen folder, links resolved,
// lies strictly inside the mount on the mount itself: a folder in a btrfs
// subvolume of the drive (a device number of its own) is; another volume, or a
// folder bound there, is not.
std::optional<QString> folderOnDrive(const QString& chosen, const QString& mount) {
    const std::optional<Resolved> folder = resolve(chosen);
    const std::optional<Resolved> root = resolve(mount);
    if (!folder || !root || !folder->place.sameVolume(root->place)) return std::nullopt;
    const QString prefix = root->path.endsWith(u'/') ? root->path : root->path + u'/';
    if (!folder->path.startsWith(prefix) || folder->path.size() == prefix.size()) return std::nullopt;
    return folder->path.mid(prefix.size());
}

int thisYear(Date now) { return now.toQDateTime().toLocalTime().date().year(); }

}  // namespace

SideBySideWindows::SideBySideWindows(SideBySideWindowsHost& host, CardSessions& cards, const DriveList& drives,
                                     const KnownDrives& known, QObject* parent)
    : QObject(parent), host_(host), cards_(cards), drives_(drives), known_(known) {}

SideBySideWindows::~SideBySideWindows() {
    // An arrangement still waiting on the file manager, or for its windows, stops;
    // nothing of it lands any more.
    arranging_.requestStop();
}

void SideBySideWindows::onThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "SideBySideWindows", "used off the thread that owns it");
}

std::optional<FolderTemplate> SideBySideWindows::heldLayout(const QString& drive, const std::optional<QString>& card) const {
    onThread();
    if (std::optional<FolderTemplate> kept = host_.driveLayout(drive)) return kept;
    const auto result = card ? cards_.value(*card, &CardSession::check1) : nullptr;
    if (result && result->targetUUID == drive) return cards_.session(*card)->targetLayout();
    return std::nullopt;
}

void SideBySideWindows::withLayout(const QString& drive, const std::optional<QString>& card,
                                   std::function<void(const FolderTemplate&)> then) {
    onThread();
    if (const std::optional<FolderTemplate> held = heldLayout(drive, card)) return then(*held);
    // A layout that could not be read is logged by the read, and nothing opens.
    host_.trackJob([this, drive, then = std::move(then)]() -> Tasks::Task {
        return host_.readLayouts(QStringList{drive}, [this, drive, then] {
            if (const std::optional<FolderTemplate> read = host_.driveLayout(drive)) then(*read);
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

void SideBySideWindows::askFolder(const FolderQuestion& asked, const FolderTemplate& layout) {
    // Where the panel opens and what the answer is are looked at on the drive
    // and in the catalog off this thread; the panel itself is modal, on it.
    Catalog* catalog = &host_.catalog();
    host_.trackJob([this, asked, layout, catalog]() -> Tasks::Task {
        return Flow<FolderAsking>(this, host_.userPool(),
                                  QStringLiteral("asking where the files of ") + asked.card + QStringLiteral(" go"))
            .step([asked, layout](FolderAsking& a, const WorkContext&) {
                a.start = OpenBoth::nearestFolder(asked.mountPoint, layout.base(asked.year)).url.toLocalFile();
            })
            .now([this, asked](FolderAsking& a) {
                // A card whose session ended while the drive was looked at is not asked about.
                if (!cards_.session(asked.card)) return FlowNext::end;
                a.chosen = host_.hooks().folderPicking.chooseFolder(a.start, QStringLiteral("Copy here"), asked.question);
                return a.chosen && !a.chosen->isEmpty() ? FlowNext::go : FlowNext::end;
            })
            .step([asked, catalog](FolderAsking& a, const WorkContext&) {
                a.relative = folderOnDrive(*a.chosen, asked.mountPoint);
                a.project = a.relative && VerifiedCopy::canCopy(*a.relative, asked.working.uuid, *catalog);
            })
            .now([this, asked, layout](FolderAsking& a) {
                // The card may have gone behind the panel: a session that ended
                // is not opened again, and the popover is not brought up about
                // a card that is no longer plugged in.
                CardSession* session = cards_.session(asked.card);
                if (!session) return;
                // So may the drive: the answer was not looked for on it, and
                // the question starts again, which says to plug it in. A card
                // that goes to another drive now is asked about that one: the
                // folder was picked on the drive asked about, and is kept for
                // no other.
                const std::optional<DriveRecord> target = host_.target(asked.card);
                if (host_.mountOf(asked.working.uuid) != asked.mountPoint || !target ||
                    target->uuid != asked.working.uuid) {
                    session->chooseFolder(asked.inPopover);
                    return;
                }
                const QString name = DriveList::shownName(asked.working);
                if (!a.relative) {
                    host_.setMessage(ModelMessage::notice(QStringLiteral("Pick a folder on %1.").arg(name), name));
                    return;
                }
                if (!a.project) {
                    host_.setMessage(ModelMessage::notice(
                        Summary::notAProject(a.relative->section(u'/', -1), name, layout), name));
                    return;
                }
                // Keeping the folder plans the card again once its groups are worked again.
                if (asked.groups.empty() || !session->rememberDestination(*a.relative, asked.groups))
                    session->refreshCopyPlan();
                if (asked.inPopover && host_.mountOf(asked.card)) {
                    host_.popover().setFocus(asked.card);
                    host_.hooks().windows.needsAttention(asked.card);
                }
            })
            .start();
    });
}

void SideBySideWindows::planSideBySide(std::function<OpenBoth::Plan()> plan, const QString& screen,
                                       DrivesInPlay drives) {
    onThread();
    // The plan looks at which folders are there: off this thread.
    struct SideBySidePlanning {};
    host_.trackJob([this, plan = std::move(plan), screen, drives = std::move(drives)]() -> Tasks::Task {
        return Flow<SideBySidePlanning>(this, host_.userPool(), QStringLiteral("planning the windows side by side"))
            .step([plan](SideBySidePlanning&, const WorkContext&) { return plan(); },
                  [this, screen, drives](SideBySidePlanning&, OpenBoth::Plan made) {
                      // A drive that went, or came back elsewhere, meanwhile: the
                      // folders planned are not its own (another card may be
                      // mounted where it was), so nothing opens.
                      for (const auto& [drive, mount] : drives)
                          if (host_.mountOf(drive) != mount) return;
                      openSideBySide(made, screen);
                  })
            .start();
    });
}

namespace {

// The sentences after a side-by-side opening: why the windows were not
// arranged, then the plan's own note on why only one of them may have opened,
// then the files left out of the left window.
QStringList openingNotes(const std::optional<QString>& arranging, const OpenBoth::Plan& plan, int leftOut) {
    QStringList pieces;
    if (arranging) pieces << *arranging;
    if (plan.note) pieces << plan.note->sentence;
    if (leftOut == 1)
        pieces << QStringLiteral("1 more file is in another folder on the card.");
    else if (leftOut > 1)
        pieces << QStringLiteral("%1 more files are in another folder on the card.").arg(leftOut);
    return pieces;
}

}  // namespace

void SideBySideWindows::openSideBySide(const OpenBoth::Plan& plan, const QString& screen) {
    onThread();
    ModelHooks& hooks = host_.hooks();
    if (hooks.windows.sideBySide) {
        hooks.windows.sideBySide(plan);
        return;
    }
    const OpenBoth::Windows windows = OpenBoth::windows(plan);
    WindowArrangement arrangement;
    if (hooks.windows.arrangeWindows) arrangement = hooks.windows.arrangeWindows(windows.left, windows.right, screen);
    const auto tell = [this](const QStringList& pieces) {
        if (!pieces.isEmpty()) host_.setMessage(ModelMessage::notice(pieces.join(u' ')));
    };
    if (arrangement.place && !arrangement.refused) {
        // The file manager's answers and the wait for its windows come off this
        // thread, in order with the folders it was asked to show before and
        // after (the flow starts now, in this turn); what is said of them lands
        // here once they are in.
        struct Arranging {};
        const Tasks::Task arranged =
            Flow<Arranging>(this, ModelHooks::fileManagerQueue(),
                            QStringLiteral("opening the file manager's windows side by side"))
                .stopWith(arranging_)
                .step([place = std::move(arrangement.place)](Arranging&, const WorkContext& work) { return place(work); },
                      [plan, leftOut = windows.leftOut, tell](Arranging&, std::optional<QString> unplaced) {
                          tell(openingNotes(unplaced, plan, leftOut));
                      })
                .start();
        host_.trackJob([arranged] { return arranged; });
        return;
    }
    if (hooks.windows.arrangeWindows && !arrangement.refused) return tell(openingNotes(std::nullopt, plan, windows.leftOut));
    // Not arranged (no arrangement, or refused): the plan opens plainly.
    if (!plan.select.empty())
        hooks.desktop.selectInFileManager(QList<QUrl>(plan.select.begin(), plan.select.end()));
    else if (plan.leftFolder)
        hooks.desktop.openInFileManager(*plan.leftFolder);
    if (plan.folder) hooks.desktop.openInFileManager(*plan.folder);
    tell(openingNotes(arrangement.refused, plan, windows.leftOut));
}

void SideBySideWindows::openBoth(const QString& projectPath, const QString& drive) {
    onThread();
    if (const Check2Result* check = known_.value(drive, &KnownDrive::check2)) {
        for (const Check2Result::Project& project : check->projects) {
            if (project.path == projectPath) {
                openBoth(project, drive);
                return;
            }
        }
    }
    openBoth(Check2Result::Project::folder(projectPath), drive);
}

void SideBySideWindows::openBoth(const Check2Result::Project& project, const QString& drive) {
    onThread();
    const std::optional<QString> working = host_.mountOf(drive);
    if (!working) return;
    std::map<QString, QString> backupsByName;
    DrivesInPlay inPlay{{drive, working}};
    for (const DriveRecord& backup : drives_.backups()) {
        const std::optional<QString> mount = host_.mountOf(backup.uuid);
        if (mount) backupsByName[backup.name] = *mount;
        inPlay.emplace_back(backup.uuid, mount);
    }
    planSideBySide([project, mount = *working, backupsByName] {
        return OpenBoth::forProject(project, mount, backupsByName);
    }, {}, std::move(inPlay));
}

std::optional<DriveRecord> SideBySideWindows::shortcutCard() const {
    onThread();
    const std::vector<DriveRecord> cards = drives_.connectedCards();
    for (const DriveRecord& c : cards) {
        if (cards_.has(c.uuid, &CardSession::copying)) return c;
    }
    // A card without a session is ready only while its copy result shows.
    auto readyForSideBySide = [&](const DriveRecord& c) {
        const CardSession* session = cards_.session(c.uuid);
        const std::optional<ModelRecords::CopyResult>& result = host_.copyOutcomes().result();
        return session ? session->readyForSideBySide() : result && result->card == c.uuid;
    };
    auto readyNamed = [&](const std::optional<QString>& id) -> std::optional<DriveRecord> {
        if (!id) return std::nullopt;
        for (const DriveRecord& c : cards) {
            if (c.uuid == *id && readyForSideBySide(c)) return c;
        }
        return std::nullopt;
    };
    if (host_.popover().shown()) {
        if (auto c = readyNamed(host_.popover().focus())) return c;
    }
    if (auto c = readyNamed(host_.selection())) return c;
    for (const DriveRecord& c : cards) {
        if (readyForSideBySide(c)) return c;
    }
    return std::nullopt;
}

void SideBySideWindows::openBothShortcut() {
    onThread();
    // The open sort window comes first: its downloads beside the project's
    // Assets folder, while its copy runs or once that folder is there.
    SortSession& sorting = host_.sorting();
    if (sorting.state()) {
        const std::optional<SortTarget> target = sorting.target();
        if (target && (sorting.progress() || target->assetsExists)) {
            sorting.openSideBySide();
            return;
        }
    }
    const QString screen = host_.hooks().windows.builtInScreen();
    if (const std::optional<DriveRecord> card = shortcutCard()) {
        if (CardSession* session = cards_.session(card->uuid)) session->openBoth(std::nullopt, screen);
        return;
    }
    const std::optional<DriveRecord> working = host_.workingDrive();
    if (!working) return;
    const std::optional<QString> workingMount = host_.mountOf(working->uuid);
    if (!workingMount) return;
    const std::vector<DriveRecord> cards = drives_.connectedCards();
    auto named = [&](const std::optional<QString>& id) -> std::optional<DriveRecord> {
        if (!id) return std::nullopt;
        for (const DriveRecord& c : cards) {
            if (c.uuid == *id) return c;
        }
        return std::nullopt;
    };
    std::optional<DriveRecord> picked = host_.popover().shown() ? named(host_.popover().focus()) : std::nullopt;
    if (!picked) picked = named(host_.selection());
    if (!picked && !cards.empty()) picked = cards.front();
    std::optional<QString> cardMount;
    QStringList cardFiles;
    if (picked) {
        cardMount = host_.mountOf(picked->uuid);
        if (const auto result = cards_.value(picked->uuid, &CardSession::check1); result) {
            for (const Check1Result::File& f : result->files) cardFiles << f.path;
        }
    }
    DrivesInPlay inPlay{{working->uuid, workingMount}};
    if (picked) inPlay.emplace_back(picked->uuid, cardMount);
    withLayout(working->uuid, std::nullopt,
               [this, mount = *workingMount, cardMount, cardFiles, screen, inPlay](const FolderTemplate& layout) {
                   planSideBySide([mount, layout, cardMount, cardFiles, year = thisYear(host_.now())] {
                       return OpenBoth::forBrowsing(mount, layout, cardMount, cardFiles, year);
                   }, screen, inPlay);
               });
}

void SideBySideWindows::openNearestFolder(const QString& path, const DriveRecord& drive) {
    onThread();
    const std::optional<QString> mount = host_.mountOf(drive.uuid);
    if (!mount) {
        const QString name = DriveList::shownName(drive);
        host_.setMessage(ModelMessage::notice(QStringLiteral("Plug in %1 to open it.").arg(name), name));
        return;
    }
    // Which folders are there is looked at off this thread.
    struct NearestLook {};
    host_.trackJob([this, root = *mount, path, drive = drive.uuid]() -> Tasks::Task {
        return Flow<NearestLook>(this, host_.userPool(), QStringLiteral("opening the folder nearest to ") + path)
            .step([root, path](NearestLook&, const WorkContext&) { return OpenBoth::nearestFolder(root, path).url; },
                  [this, root, drive](NearestLook&, QUrl url) {
                      // The drive went, or came back elsewhere, meanwhile: the folder is not its own.
                      if (host_.mountOf(drive) == root) host_.hooks().desktop.openInFileManager(url);
                  })
            .start();
    });
}
