#include "VeskarCore/Drives/ComputerFolders.h"

#include "Common/JsonRecord.h"
#include "Common/Log.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Drives/DrivesLog.h"
#include "VeskarCore/Drives/Private/ComputerFolderShared.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/ShootError.h"

#include <QUuid>
#include <utility>

// The list of roots stored in the catalog: its load, and every change of it.
namespace ComputerFolders {

using namespace Shared;

namespace {

// The setting keeps the name earlier versions stored it under.
const QString kSettingKey = QStringLiteral("macFolders");

// The list a stored text holds; none when nothing is stored. Throws
// nlohmann::json::exception when the text is no list of roots.
std::vector<Root> parsedList(const std::optional<QString>& text) {
    if (!text) return {};
    auto parsed = JsonKit::parse(text->toStdString());
    if (!parsed) JsonKit::fail(parsed.problem().what);
    return JsonRecord::get<std::vector<Root>>(*parsed);
}

// Keeps stored text no version of the list can be read from under a key of
// its own ("macFolders.unreadable", then ".2", ".3" and so on, never over an
// earlier text set aside) and deletes the list, inside the caller's
// transaction. Answers the key. Throws the catalog's error.
QString setAside(const QString& text, Catalog& catalog) {
    const QString base = kSettingKey + QStringLiteral(".unreadable");
    QString key = base;
    for (int n = 2;; ++n) {
        const std::optional<QString> there = catalog.setting(key);
        if (!there || *there == text) break;
        key = base + u'.' + QString::number(n);
    }
    catalog.setSetting(key, text);
    catalog.setSetting(kSettingKey, std::nullopt);
    return key;
}

// The list a change starts from, read inside the change's transaction.
struct Start {
    std::vector<Root> list;
    // Where stored text that was no list was set aside, and why it was no list.
    std::optional<QString> asideKey;
    std::exception_ptr asideWhy;
};

// The roots in use, or the stored list read again when the last load failed
// (text that is no list at all set aside). Throws as rootsToChange.
Start startingList(Catalog& catalog) {
    if (!unreadList()) return {roots(), std::nullopt, nullptr};
    const std::optional<QString> text = catalog.setting(kSettingKey);
    try {
        return {parsedList(text), std::nullopt, nullptr};
    } catch (const std::exception&) {
        // A list whose entries this version cannot read (a newer version's
        // place, say) is that version's: kept as stored, and the change refused.
        if (const auto parsed = JsonKit::parse(text->toStdString()); parsed && parsed->is_array()) throw;
        const std::exception_ptr why = std::current_exception();
        return {{}, setAside(*text, catalog), why};
    }
}

// Stores the list, deleting the setting when it is empty.
void store(const std::vector<Root>& list, Catalog& catalog) {
    const Json j = list;
    catalog.setSetting(kSettingKey,
                       list.empty() ? std::nullopt : std::optional<QString>(QString::fromStdString(j.dump())));
}

// One change of the list: `edit` turns the list the change starts from into
// the list to store (nothing: nothing is stored), writing what goes with it in
// the same transaction. The roots become the list once the COMMIT succeeded,
// before the catalog is let go, so the change that comes next starts from
// them; a failure leaves them, and everything stored, as they were. Answers
// the roots.
template <class Edit>
std::vector<Root> change(Catalog& catalog, Edit edit) {
    const RealHome kept = realHomeNow();
    Start done = catalog.transaction(
        [&] {
            Start start = startingList(catalog);
            if (std::optional<std::vector<Root>> next = edit(std::as_const(start.list))) {
                store(*next, catalog);
                start.list = std::move(*next);
            }
            return start;
        },
        [&](const Start& start) { replaceRoots(start.list, kept); });
    if (done.asideKey) {
        try {
            std::rethrow_exception(done.asideWhy);
        } catch (const std::exception&) {
            Log::passedOver(drivesLog(), QStringLiteral("reading the folders on this computer Veskar works from, a "
                                                        "stored record set aside as %1 for a new list")
                                             .arg(*done.asideKey));
        }
    }
    return std::move(done.list);
}

// The list with `root` in place of any root at its path.
std::vector<Root> entered(const std::vector<Root>& list, const Root& root) {
    std::vector<Root> next;
    for (const Root& r : list) {
        if (r.path != root.path) next.push_back(r);
    }
    next.push_back(root);
    return next;
}

std::vector<Root> without(const std::vector<Root>& list, const QString& id) {
    std::vector<Root> next;
    for (const Root& r : list) {
        if (r.id != id) next.push_back(r);
    }
    return next;
}

// The pseudo drive of a root as it is entered: its disk's space read now.
DriveRecord pseudoDrive(const Root& root) {
    std::optional<Space> space;
    try {
        space = checkedSpace(root);
    } catch (const std::exception&) {
        Log::passedOver(drivesLog(), QStringLiteral("reading the space around ") + root.path);
    }
    const Date now = Date::now();
    return DriveRecord{
        .uuid = root.id,
        .name = root.name(),
        .role = DriveRole::working,
        .fileSystem = fileSystem,
        .capacity = space ? space->capacity : 0,
        .free = space ? space->free : 0,
        .lastSeen = now,
        .lastMount = root.path,
        .filesTotal = 0,
        .filesHashed = 0,
        .medium = MediumType::ssd,
        .added = now,
    };
}

// Enters the root in place of any with the same path and writes its pseudo
// drive, in one change; `check` first weighs the list the change starts from
// and throws to refuse it.
template <class Check>
void enter(const Root& root, Catalog& catalog, Check check) {
    const DriveRecord drive = pseudoDrive(root);
    change(catalog, [&](const std::vector<Root>& list) {
        check(list);
        catalog.upsertDrive(drive);
        return std::optional(entered(list, root));
    });
}

}  // namespace

std::exception_ptr load(Catalog& catalog) {
    std::vector<Root> loaded;
    try {
        loaded = parsedList(catalog.setting(kSettingKey));
    } catch (...) {
        // The roots it may hold are unknown: none are used, and none are
        // stored over it (save refuses) until a load reads it.
        const std::exception_ptr failure = std::current_exception();
        replaceRoots({}, failure);
        return failure;
    }
    replaceRoots(std::move(loaded));
    return nullptr;
}

bool listRead() { return !unreadList(); }

std::vector<Root> rootsToChange(Catalog& catalog) {
    if (!unreadList()) return roots();
    return change(catalog, [](const std::vector<Root>&) { return std::optional<std::vector<Root>>(); });
}

void save(const std::vector<Root>& list, Catalog& catalog) {
    const RealHome kept = realHomeNow();
    catalog.transaction(
        [&] {
            if (const std::exception_ptr failure = unreadList()) std::rethrow_exception(failure);
            store(list, catalog);
        },
        [&] { replaceRoots(list, kept); });
}

void registerRoot(const Root& root, Catalog& catalog) {
    enter(root, catalog, [](const std::vector<Root>&) {});
}

Root use(const QString& existing, Catalog& catalog, bool userConfirmed) {
    using NewShoot::ShootError;
    if (!userConfirmed)
        throw ShootError(ShootError::Kind::notConfirmed, QStringLiteral("Not used: the user hasn't confirmed."));
    // Weighed against the roots as stored, read again when the last load failed.
    rootsToChange(catalog);
    if (auto problem = useProblem(existing)) {
        const bool gone = problem->kind == ProblemKind::cantFind;
        throw ShootError(gone ? ShootError::Kind::missing : ShootError::Kind::unusable, problem->sentence, existing);
    }
    const auto real = resolved(existing);
    const auto facts = real ? ReadOnlyFile::info(*real) : std::nullopt;
    if (!facts || facts->kind != ReadOnlyFile::Info::Kind::directory) {
        throw ShootError(ShootError::Kind::missing, kCantFind, existing);
    }
    const Root root{
        .id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
        .path = *real,
        .fileID = facts->fileID,
        .place = Place::chosen,
        .fileBirthNs = facts->birthNs,
    };
    // Weighed again against the list the change starts from: another change
    // may have come in meanwhile.
    enter(root, catalog, [&](const std::vector<Root>& list) {
        if (auto problem = clashProblem(root.path, list))
            throw ShootError(ShootError::Kind::unusable, problem->sentence, existing);
    });
    return root;
}

void forget(const QString& id, Catalog& catalog) {
    change(catalog, [&](const std::vector<Root>& list) { return std::optional(without(list, id)); });
}

void forgetDrive(const QString& id, Catalog& catalog) {
    change(catalog, [&](const std::vector<Root>& list) {
        catalog.removeDrive(id);
        return std::optional(without(list, id));
    });
}

}  // namespace ComputerFolders
