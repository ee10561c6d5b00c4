/*
 * Catalog reads run on the host's user pool and land on this object's thread, where drive facts go
 * into KnownDrives and the camera names into cameraNames_. A read copies layoutsSaved_ as it
 * begins and compares it on landing, which is how a layout saved in between outlives the older one
 * just read. Landing reads emit changed when something held differs, while a layout saved or
 * chosen emits it at once.
 */
#include "VeskarModel/Shoots/SheetFacts.h"

#include "VeskarCore/Media/CameraNames.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarModel/Drives/KnownDrives.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/Shoots/SheetFactsHost.h"

#include <QThread>
#include <exception>
#include <utility>

// Reading and holding what the shoot sheets show: a drive's folder layout and
// the camera folder names the user chose, and what the add-to sheet plans with.

namespace {

// An empty layout means that no drive was asked for or that its read failed; the landing code then
// leaves the held layout alone.
struct SheetFactsRead {
    std::optional<FolderTemplate> layout;
    std::optional<QHash<QString, QString>> cameraNames;
};

// Runs on the pool and works on the catalog alone. A failed read of the names gives an empty hash
// instead of no value, so the sheets count the names as read and need not wait for them.
SheetFactsRead readSheetFactsFrom(Catalog& catalog, const std::optional<QString>& drive) {
    SheetFactsRead read;
    try {
        read.cameraNames = CameraNames::overrides(catalog);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the camera folder names"));
        read.cameraNames = QHash<QString, QString>{};
    }
    if (drive) {
        try {
            read.layout = FolderTemplate::forDrive(*drive, catalog);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("reading the folder layout of ") + *drive);
        }
    }
    return read;
}

}  // namespace

// Both are kept as references, so the host and the known drives must outlive this object.
SheetFacts::SheetFacts(SheetFactsHost& host, KnownDrives& known) : host_(host), known_(known) {}

// A read still running lands nowhere once this is gone; the model waits for its pools before it goes.
SheetFacts::~SheetFacts() { reads_.requestStop(); }

void SheetFacts::stopReads() {
    // The stop has to come before the replacement: once reads_ is a new context, the old one can
    // no longer be reached from here. The new one lets later reads run.
    reads_.requestStop();
    reads_ = WorkContext();
}

void SheetFacts::onThread() const {
    // Checked in builds with Qt's assertions on; elsewhere the line compiles to nothing, so
    // callers must keep to the thread themselves.
    Q_ASSERT_X(QThread::currentThread() == thread(), "SheetFacts", "used off the thread that owns it");
}

// Leaves the emit to the caller, which can then tell several changes with one signal. The first
// names to land count as news even if the hash is empty, since no value differs from an empty one.
bool SheetFacts::keepNames(const std::optional<QHash<QString, QString>>& names) {
    if (!names || names == cameraNames_) return false;
    cameraNames_ = names;
    return true;
}

SheetFacts::Task SheetFacts::readSheetFacts(const std::optional<QString>& drive) {
    onThread();
    struct Read {
        int64_t saved = 0;
        SheetFactsRead read;
    };
    Catalog* catalog = &host_.catalog();
    // Notes the save counter at the start. If it is 3 here and a save makes it 4 before the read
    // lands, the layout read is dropped but the names are still kept.
    return Flow<Read>(this, host_.userPool(), QStringLiteral("reading what the shoot sheets show"), Read{layoutsSaved_, {}})
        .step([catalog, drive](Read& r, const WorkContext&) { r.read = readSheetFactsFrom(*catalog, drive); },
              [this, drive](Read& r) {
                  bool news = keepNames(r.read.cameraNames);
                  // A layout saved since the read began is newer than what it read.
                  if (drive && r.read.layout && r.saved == layoutsSaved_) {
                      const FolderTemplate* known = known_.value(*drive, &KnownDrive::layout);
                      if (!known || !(*known == *r.read.layout)) {
                          known_.open(*drive).layout = *r.read.layout;
                          news = true;
                      }
                  }
                  if (news) emit changed();
              })
        .start();
}

// Hands out a copy, so the caller's value does not change or dangle when the drive's entry does.
std::optional<FolderTemplate> SheetFacts::driveLayout(const QString& drive) const {
    onThread();
    const FolderTemplate* found = known_.value(drive, &KnownDrive::layout);
    return found ? std::optional(*found) : std::nullopt;
}

auto SheetFacts::cameraNames() const -> const std::optional<QHash<QString, QString>>& {
    onThread();
    return cameraNames_;
}

// Names and facts land in two stages: the names are kept first, then the save counter decides
// whether the facts are stored or the whole read is done again.
SheetFacts::Task SheetFacts::readAddToFacts(const QString& drive, const AddToShoot::Shoot& shoot) {
    onThread();
    struct Read {
        int64_t saved = 0;
        SheetFactsRead sheet;
        AddToFacts facts;
        bool news = false;
    };
    Catalog* catalog = &host_.catalog();
    return Flow<Read>(this, host_.userPool(), QStringLiteral("reading what the add-to sheet plans with"),
                      Read{layoutsSaved_, {}, {}, false})
        .step(
            [catalog, drive, shoot](Read& r, const WorkContext&) {
                r.sheet = readSheetFactsFrom(*catalog, drive);
                // The project's days are worked out with a layout, so the classic one fills in
                // when the drive's could not be read.
                r.facts.layout = r.sheet.layout.value_or(FolderTemplate::classic(NewShoot::DateStyle::ddmmyy));
                try {
                    // If the days throw after this line succeeded, the remembered folders stay in
                    // the facts and the days stay unset, so the project still gets facts to plan
                    // with.
                    r.facts.remembered = AddToShoot::remembered(*catalog, drive, shoot.path);
                    r.facts.days = AddToShoot::days(shoot, *catalog, drive, r.facts.layout);
                } catch (const std::exception&) {
                    ModelFailure::passedOver(QStringLiteral("reading the days and camera folders of ") + shoot.path);
                }
            },
            [this](Read& r) { r.news = keepNames(r.sheet.cameraNames); })
        // A layout saved since the read began makes what it read old: read again.
        .when([this](Read& r) { return r.saved != layoutsSaved_; },
              [this, drive, shoot](Flow<Read>& again) {
                  // News about the names is told before the second read, which would find them
                  // already held and see no change. That read takes the counter afresh and may
                  // repeat in turn if another save falls within it. The end keeps the outdated
                  // facts from reaching the step that stores them.
                  again
                      .now([this](Read& r) {
                          if (r.news) emit changed();
                      })
                      .await([this, drive, shoot](Read&) { return readAddToFacts(drive, shoot); })
                      .now([](Read&) { return FlowNext::end; });
              })
        .now([this, drive, shoot](Read& r) {
            // Facts are kept by drive and project path, and replaced when they differ, so reading
            // the same project again without changes emits nothing.
            std::map<QString, AddToFacts>& kept = known_.open(drive).addToFacts;
            if (const auto known = kept.find(shoot.path); known == kept.end() || known->second != r.facts) {
                kept[shoot.path] = r.facts;
                r.news = true;
            }
            if (r.news) emit changed();
        })
        .start();
}

// None both for a drive that is not known and for a project whose facts have not landed.
std::optional<AddToFacts> SheetFacts::addToFacts(const QString& drive, const AddToShoot::Shoot& shoot) const {
    onThread();
    const KnownDrive* known = known_.find(drive);
    if (!known) return std::nullopt;
    const auto found = known->addToFacts.find(shoot.path);
    return found == known->addToFacts.end() ? std::nullopt : std::optional(found->second);
}

SheetFacts::Task SheetFacts::readLayouts(const QStringList& drives, std::function<void()> then) {
    onThread();
    struct LayoutsRead {
        QStringList drives;
        int64_t saved = 0;
        std::vector<FolderTemplate> layouts;
    };
    Catalog* catalog = &host_.catalog();
    return Flow<LayoutsRead>(this, host_.userPool(),
                             QStringLiteral("reading the folder layouts of ") + drives.join(u' '),
                             LayoutsRead{drives, layoutsSaved_, {}})
        .step([catalog](LayoutsRead& r, const WorkContext&) {
            // Filled in the order of the drives, because the landing step pairs the two lists by
            // index.
            for (const QString& drive : r.drives) r.layouts.push_back(FolderTemplate::forDrive(drive, *catalog));
        })
        .now([this, then = std::move(then)](LayoutsRead& r) {
            bool news = false;
            for (qsizetype i = 0; i < r.drives.size(); ++i) {
                // A held layout stays if any layout was saved meanwhile or if it equals the one
                // read. A drive with none held takes what was read, even when the counter has
                // moved.
                const FolderTemplate* known = known_.value(r.drives[i], &KnownDrive::layout);
                // A layout saved since the read began is newer than what it read.
                if (known && (r.saved != layoutsSaved_ || *known == r.layouts[i])) continue;
                known_.open(r.drives[i]).layout = r.layouts[i];
                news = true;
            }
            if (news) emit changed();
            // Runs whether or not anything changed, and after the signal, so listeners have been
            // told of the new layouts by then.
            if (then) then();
        })
        .start();
}

void SheetFacts::layoutSaved(const QString& drive, const FolderTemplate& layout) {
    onThread();
    // The sheets show the saved layout at once, and as read back once that lands.
    ++layoutsSaved_;
    // Stored after the counter went up and before the read-back begins. With the counter going
    // from 2 to 3, a read begun at 2 can't replace this layout, while the read-back starts at 3
    // and is accepted.
    known_.open(drive).layout = layout;
    emit changed();
    readSheetFacts(drive);
}

// The save counter is left alone because nothing was saved: a readSheetFacts landing later puts
// the catalog's layout in place of this one.
void SheetFacts::holdLayout(const QString& drive, const FolderTemplate& layout) {
    onThread();
    known_.open(drive).layout = layout;
    emit changed();
}
