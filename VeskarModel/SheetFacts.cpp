/*
 * Reads catalog facts on a pool thread and stores them on the model's thread, announcing
 * sheetFacts only when a held value really changed. Both reads note layoutsSaved_ before they
 * start and compare it when they land: readSheetFacts then drops an outdated layout, while
 * readAddToFacts reads everything again. The getters answer from what is held and start no read
 * themselves.
 */
#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Media/CameraNames.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"

#include <QtConcurrent>
#include <exception>

// What the new-project and add-to-project sheets and the intro's last page
// show from the catalog: a drive's folder layout and the camera folder names
// the user chose. Read off this thread and published, so the views never
// reach the catalog themselves.

namespace {

// What one read brought back. The layout is none when no drive was asked for or its read failed,
// and the held layout then stays.
struct SheetFactsRead {
    std::optional<FolderTemplate> layout;
    std::optional<QHash<QString, QString>> cameraNames;
};

// Each part has its own try, so a failure in one does not cost the other. Failed camera names
// become an empty map rather than none, so they count as read.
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

AppModel::Task AppModel::readSheetFacts(const std::optional<QString>& drive) {
    onModelThread();
    Catalog* catalog = catalog_.get();
    // Taken on this thread before the read begins: if it is 3 here and 4 at landing, a save came
    // in between and the layout read may be the older one.
    const int64_t saved = layoutsSaved_;
    const QFuture<SheetFactsRead> read =
        QtConcurrent::run(&pool(Pool::userInitiated), [catalog, drive] { return readSheetFactsFrom(*catalog, drive); });
    // The returned task ends when the handler has stored the facts, not when the pool read ends,
    // so whoever waits for it finds them in the getters.
    auto asked = Tasks::startedPromise();
    Tasks::whenFinished<SheetFactsRead>(this, read, [this, drive, saved, asked](const QFuture<SheetFactsRead>& f) {
        bool news = false;
        try {
            // Rethrows what the read threw; the catch below lets the task finish all the same.
            const SheetFactsRead r = f.result();
            if (r.cameraNames && r.cameraNames != cameraNames_) {
                cameraNames_ = r.cameraNames;
                news = true;
            }
            // A layout saved since the read began is newer than what it read.
            if (drive && r.layout && saved == layoutsSaved_) {
                const FolderTemplate* known = knownDrives_.value(*drive, &KnownDrive::layout);
                if (!known || !(*known == *r.layout)) {
                    knownDrives_.open(*drive).layout = *r.layout;
                    news = true;
                }
            }
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("reading what the shoot sheets show"));
        }
        if (news) announce(Field::sheetFacts);
        asked->finish();
    });
    return asked->future();
}

// Returns a copy, so the caller holds no pointer into knownDrives_, whose layout a later read may
// replace.
std::optional<FolderTemplate> AppModel::driveLayout(const QString& drive) const {
    onModelThread();
    const FolderTemplate* found = knownDrives_.value(drive, &KnownDrive::layout);
    return found ? std::optional(*found) : std::nullopt;
}

// None until a first read has landed; an empty map means no names were chosen or they could not be
// read.
auto AppModel::cameraNames() const -> const std::optional<QHash<QString, QString>>& {
    onModelThread();
    return cameraNames_;
}

AppModel::Task AppModel::readAddToFacts(const QString& drive, const AddToShoot::Shoot& shoot) {
    onModelThread();
    Catalog* catalog = catalog_.get();
    const int64_t saved = layoutsSaved_;
    struct Read {
        SheetFactsRead sheet;
        AddToFacts facts;
    };
    const QFuture<Read> read = QtConcurrent::run(&pool(Pool::userInitiated), [catalog, drive, shoot] {
        Read r;
        r.sheet = readSheetFactsFrom(*catalog, drive);
        r.facts.layout = r.sheet.layout.value_or(FolderTemplate::classic(NewShoot::DateStyle::ddmmyy));
        // The days are worked out from the layout just settled. If they fail, the remembered
        // values already read are kept; if those fail first, the days are not read.
        try {
            r.facts.remembered = AddToShoot::remembered(*catalog, drive, shoot.path);
            r.facts.days = AddToShoot::days(shoot, *catalog, drive, r.facts.layout);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("reading the days and camera folders of ") + shoot.path);
        }
        return r;
    });
    auto asked = Tasks::startedPromise();
    Tasks::whenFinished<Read>(this, read, [this, drive, shoot, saved, asked](const QFuture<Read>& f) {
        bool news = false;
        try {
            const Read r = f.result();
            if (r.sheet.cameraNames && r.sheet.cameraNames != cameraNames_) {
                cameraNames_ = r.sheet.cameraNames;
                news = true;
            }
            if (saved != layoutsSaved_) {
                // A layout saved since the read began makes what it read old: read again.
                Tasks::afterDone(this, readAddToFacts(drive, shoot), [asked] { asked->finish(); });
                // The camera names do not depend on the layout, so they are announced now. The
                // task itself finishes only with the new read, which starts over again if another
                // save overtakes it.
                if (news) announce(Field::sheetFacts);
                return;
            }
            std::map<QString, AddToFacts>& kept = knownDrives_.open(drive).addToFacts;
            // The first facts for a project count as news even when they equal the defaults, since
            // addToFacts goes from none to a value.
            if (const auto known = kept.find(shoot.path); known == kept.end() || known->second != r.facts) {
                kept[shoot.path] = r.facts;
                news = true;
            }
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("reading what the add-to sheet plans with"));
        }
        if (news) announce(Field::sheetFacts);
        asked->finish();
    });
    return asked->future();
}

// None both for a drive not known and for a project whose facts have not landed yet.
std::optional<AddToFacts> AppModel::addToFacts(const QString& drive, const AddToShoot::Shoot& shoot) const {
    onModelThread();
    const KnownDrive* known = knownDrives_.find(drive);
    if (!known) return std::nullopt;
    const auto found = known->addToFacts.find(shoot.path);
    return found == known->addToFacts.end() ? std::nullopt : std::optional(found->second);
}
