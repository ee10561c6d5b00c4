#pragma once
#include "VeskarModel/Drives/DriveValues.h"
#include "VeskarModel/Drives/KnownDrive.h"

#include <QSet>
#include <QString>
#include <map>
#include <memory>
#include <optional>

// The known drives by drive id: the model's one container about catalogued
// drives. Code reaches a drive's kept state through `find`, or `open` to make
// it; an entry left holding nothing goes (`drop`).
class KnownDrives {
public:
    using Map = std::map<QString, std::unique_ptr<KnownDrive>>;
    template <class T>
    using Field = std::optional<T> KnownDrive::*;
    using Flag = bool KnownDrive::*;

    // The drive's entry, made when it has none.
    KnownDrive& open(const QString& drive) {
        std::unique_ptr<KnownDrive>& known = map_[drive];
        if (!known) known = std::make_unique<KnownDrive>();
        return *known;
    }
    KnownDrive* find(const QString& drive) {
        const auto at = map_.find(drive);
        return at == map_.end() ? nullptr : at->second.get();
    }
    const KnownDrive* find(const QString& drive) const {
        const auto at = map_.find(drive);
        return at == map_.end() ? nullptr : at->second.get();
    }

    // The drive's value of the field, or null while it holds none.
    template <class T>
    const T* value(const QString& drive, Field<T> field) const {
        const KnownDrive* known = find(drive);
        return known && (*known).*field ? &*((*known).*field) : nullptr;
    }
    bool has(const QString& drive, Flag flag) const {
        const KnownDrive* known = find(drive);
        return known && (*known).*flag;
    }
    // The field of every drive that holds it, read in place.
    template <class T>
    DriveValues<T, KnownDrive> values(Field<T> field) const {
        return DriveValues<T, KnownDrive>(map_, field);
    }
    // The drives whose flag is set.
    QSet<QString> flagged(Flag flag) const {
        QSet<QString> out;
        for (const auto& [id, known] : map_) {
            if ((*known).*flag) out.insert(id);
        }
        return out;
    }

    // Takes the drive's value of the field away (the entry goes once it holds
    // nothing); whether it held one.
    template <class T>
    bool drop(const QString& drive, Field<T> field) {
        const auto at = map_.find(drive);
        if (at == map_.end() || !((*at->second).*field)) return false;
        ((*at->second).*field).reset();
        if (at->second->empty()) map_.erase(at);
        return true;
    }
    bool drop(const QString& drive, Flag flag) {
        const auto at = map_.find(drive);
        if (at == map_.end() || !((*at->second).*flag)) return false;
        (*at->second).*flag = false;
        if (at->second->empty()) map_.erase(at);
        return true;
    }
    // The same for every drive (but those in `keep`); whether any held one.
    template <class T>
    bool dropAll(Field<T> field, const QSet<QString>& keep = {}) {
        bool any = false;
        for (auto at = map_.begin(); at != map_.end();) {
            const QString id = at->first;
            ++at;
            if (!keep.contains(id)) any |= drop(id, field);
        }
        return any;
    }

    Map::const_iterator begin() const { return map_.begin(); }
    Map::const_iterator end() const { return map_.end(); }

private:
    Map map_;
};
