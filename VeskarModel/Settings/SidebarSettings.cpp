/*
 * Keeps the sidebar's switch and folded sections in memory and passes each change to the writer
 * given at construction. read() only builds a Stored value from the catalog, and restore() takes
 * it over without writing or signalling. The setters change memory first, then hand over the
 * write, then signal.
 */
#include "VeskarModel/Settings/SidebarSettings.h"

#include "Common/Text.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarModel/ModelSettings.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <utility>

SidebarSettings::SidebarSettings(Writer write, QObject* parent) : QObject(parent), write_(std::move(write)) {}

SidebarSettings::Stored SidebarSettings::read(Catalog& catalog) {
    Stored read;
    read.backupChecksOn = ModelSettings::read(catalog, QString::fromLatin1(checksSetting)) == QStringLiteral("on");
    const QString stored = ModelSettings::read(catalog, QString::fromLatin1(foldedSetting)).value_or(QString());
    // Splitting an empty string yields one empty piece, so without the check a missing setting
    // would fold a section with an empty name.
    for (const QString& piece : stored.split(u',')) {
        if (!piece.isEmpty()) read.folded.insert(piece);
    }
    return read;
}

void SidebarSettings::restore(Stored stored) {
    backupChecksOn_ = stored.backupChecksOn;
    folded_ = std::move(stored.folded);
}

void SidebarSettings::setShowBackups(bool on) {
    backupChecksOn_ = on;
    const std::optional<QString> value = on ? std::optional<QString>(QStringLiteral("on")) : std::nullopt;
    // A write the catalog refuses is told; the switch stays as set for this run.
    write_([value](Catalog& catalog) { catalog.setSetting(QString::fromLatin1(checksSetting), value); });
    emit changed(Part::backupChecks);
}

void SidebarSettings::setSectionOpen(const QString& section, bool open) {
    // Being in folded_ means closed, so a mismatch with `open` means the section is already as
    // asked: no write, no signal.
    if (folded_.contains(section) != open) return;
    if (open)
        folded_.remove(section);
    else
        folded_.insert(section);
    // A set has no fixed order; sorting makes the same folds give the same text, "a,b" for b and
    // a. Section keys must hold no comma, since read() splits there.
    QStringList keys(folded_.begin(), folded_.end());
    std::sort(keys.begin(), keys.end(), &Text::plainLess);
    const std::optional<QString> value = keys.isEmpty() ? std::nullopt : std::optional<QString>(keys.join(u','));
    write_([value](Catalog& catalog) { ModelSettings::write(catalog, QString::fromLatin1(foldedSetting), value); });
    emit changed(Part::folds);
}
