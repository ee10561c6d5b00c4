// A drive's layout as kept in the catalog, and the downloads folder.
#include "Common/Log.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Folders/FoldersLog.h"
#include "VeskarCore/Folders/ShootError.h"

namespace {
QString keyFor(const QString& driveUUID) { return QStringLiteral("template.") + driveUUID; }
}  // namespace

// A missing setting and a catalog failure both give none; only the failure is logged.
std::optional<FolderTemplate> FolderTemplate::saved(const QString& driveUUID, Catalog& catalog) {
    try {
        const auto text = catalog.setting(keyFor(driveUUID));
        if (!text) return std::nullopt;
        return decode(*text);
    } catch (const Catalog::CatalogError&) {
        Log::passedOver(foldersLog(), QStringLiteral("reading the folder layout of ") + driveUUID);
        return std::nullopt;
    }
}

// Falls back to the classic layout when saved() has nothing, so a CatalogError from either read
// does not reach the caller.
FolderTemplate FolderTemplate::forDrive(const QString& driveUUID, Catalog& catalog) {
    if (auto layout = saved(driveUUID, catalog)) return *layout;
    // Stays in force if reading the date style fails.
    NewShoot::DateStyle style = NewShoot::DateStyle::ddmmyy;
    try {
        style = NewShoot::dateStyle(catalog);
    } catch (const Catalog::CatalogError&) {
        Log::passedOver(foldersLog(), QStringLiteral("reading the date style"));
    }
    return classic(style);
}

// Unlike forDrive(), lets a CatalogError through, so a failed read cannot pass for a drive without
// a stored layout.
FolderTemplate FolderTemplate::storedForDrive(const QString& driveUUID, Catalog& catalog) {
    if (const auto text = catalog.setting(keyFor(driveUUID))) return decoded(*text);
    return classic(NewShoot::dateStyle(catalog));
}

void FolderTemplate::save(const QString& driveUUID, Catalog& catalog) const {
    // Checked before the write, so a layout with problems throws and leaves the stored setting as
    // it was.
    const auto found = problems();
    if (!found.empty())
        throw NewShoot::ShootError(NewShoot::ShootError::Kind::problems,
                                   QStringLiteral("Not saved: ") + sentences(found).join(u' '));
    catalog.setSetting(keyFor(driveUUID), encoded());
}

void FolderTemplate::forget(const QString& driveUUID, Catalog& catalog) {
    catalog.setSetting(keyFor(driveUUID), std::nullopt);
}

// An unset, empty or unusable name gives "Assets", so callers get a folder name even when
// showsDownloads() is false.
QString FolderTemplate::downloadsFolder() const {
    if (downloads && !downloads->isEmpty() && !NewShoot::nameProblem(*downloads)) return *downloads;
    return QStringLiteral("Assets");
}

// An unset optional differs from an empty string, so unset means shown and a stored empty text
// means hidden.
bool FolderTemplate::showsDownloads() const { return downloads != QString(); }
