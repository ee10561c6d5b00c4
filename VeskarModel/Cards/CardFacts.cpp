/*
 * Gathers what the catalog and the disk say about one card into a single value, from inputs taken
 * beforehand. The reads sit in separate try blocks, so one that throws is logged and leaves its
 * fields at their defaults while the later ones go on. Room, file count and the check's layout
 * need no plugged-in target and come first. The missing folders and the need for a set-up are then
 * worked out on the target's mount.
 */
#include "VeskarModel/Cards/CardFacts.h"

#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Shoots/ShootDays.h"

#include <algorithm>
#include <exception>

namespace {

// Every level of the base folder must be a real folder: a link, even to a folder, does not count.
bool baseIsThere(const QString& mount, const QString& base) {
    // Grows the path level by level: for the mount /mnt/a and the base Work/2024 it looks at
    // /mnt/a/Work, then /mnt/a/Work/2024. The mount itself is not looked at, and an empty base
    // counts as there.
    QString path = mount;
    for (const QString& level : base.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + level;
        const std::optional<ReadOnlyFile::Info> facts = ReadOnlyFile::info(path);
        if (!facts || facts->kind != ReadOnlyFile::Info::Kind::directory) return false;
    }
    return true;
}

std::vector<CardFacts::Missing> missingOf(const Check1Result& check, const QString& mount, const FolderTemplate& layout,
                                          const ShootDays::Record& recorded) {
    std::vector<CardFacts::Missing> missing;
    for (const Check1Result::Group& g : check.groups) {
        if (g.status != Status::red || !g.suggest) continue;
        // Groups that suggest the same folder share one entry: three red groups suggesting A list
        // A once. Only listed folders are skipped here, so one found not missing is looked at
        // again for the next group.
        const bool seen = std::any_of(missing.begin(), missing.end(),
                                      [&](const CardFacts::Missing& m) { return m.suggest == *g.suggest; });
        if (seen) continue;
        const AddToShoot::DestinationState state = AddToShoot::state(*g.suggest, mount, layout, recorded);
        // A name held by a file or a link leaves nothing to make: the plan says it takes no copy.
        if (state.state == AddToShoot::DestinationState::Case::missing && !state.takesNoCopy())
            missing.push_back({*g.suggest, state.missing});
    }
    return missing;
}

std::optional<FolderTemplate> layoutOf(const QString& drive, Catalog& catalog) {
    try {
        return FolderTemplate::forDrive(drive, catalog);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the folder layout of ") + drive);
        return std::nullopt;
    }
}

// The room a copy could take there: none on a volume mounted read-only.
int64_t freeOn(const QString& mount) {
    try {
        const ReadOnlyFile::VolumeInfo info = ReadOnlyFile::volumeInfo(mount);
        return info.isReadOnly ? 0 : info.free.value_or(0);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the free space of ") + mount);
        return 0;
    }
}

}  // namespace

CardFacts CardFacts::read(const Inputs& inputs, Catalog& catalog) {
    CardFacts facts;
    for (const auto& [drive, mount] : inputs.plugged)
        facts.room.push_back({drive, mount, freeOn(mount), layoutOf(drive, catalog)});
    try {
        facts.catalogued = int64_t(catalog.files(inputs.card).size());
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("counting the catalogued files of the card ") + inputs.card);
    }
    if (inputs.check && !inputs.check->targetUUID.isEmpty()) {
        facts.layoutDrive = inputs.check->targetUUID;
        try {
            facts.layout = FolderTemplate::forDrive(facts.layoutDrive, catalog);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("reading the folder layout of ") + facts.layoutDrive);
        }
    }
    // Without a target, missing stays empty and needsSetup false; what was read above is still
    // handed back.
    if (!inputs.working) return facts;
    const DriveRecord& working = *inputs.working;
    facts.working = working.uuid;
    facts.workingMount = inputs.workingMount;
    try {
        // The layout read above serves again when the check copies to this same drive; another
        // drive, or a failed read, means reading it here.
        const FolderTemplate layout = working.uuid == facts.layoutDrive && facts.layout
                                          ? *facts.layout
                                          : FolderTemplate::forDrive(working.uuid, catalog);
        // Set before the set-up question, so a throw further down keeps the list, while a throw
        // here leaves needsSetup false as well.
        if (inputs.check && !inputs.check->waiting)
            facts.missing = missingOf(*inputs.check, inputs.workingMount, layout, ShootDays::all(catalog, working.uuid));
        // A saved layout or a folder on this computer rules the set-up out before the disk is
        // looked at.
        if (!working.isComputerFolder() && !FolderTemplate::saved(working.uuid, catalog)) {
            const QString base = layout.base(inputs.setupYear);
            facts.needsSetup = !base.isEmpty() && !baseIsThere(inputs.workingMount, base);
        }
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading where the card ") + inputs.card + QStringLiteral(" goes"));
    }
    return facts;
}
