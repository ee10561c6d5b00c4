#pragma once
#include "VeskarCore/Folders/FolderTemplate.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class Catalog;

// Which working drive a card's copy goes to, or that the user must choose.
namespace CopyTarget {

struct Candidate {
    QString uuid;
    QString title;
    int64_t free = 0;
    int onDrive = 0;  // the card's counted files already on the drive
    std::optional<QString> shootThatDay;
    FolderTemplate templ;

    bool operator==(const Candidate& o) const {
        return uuid == o.uuid && title == o.title && free == o.free && onDrive == o.onDrive &&
               shootThatDay == o.shootThatDay && templ == o.templ;
    }
};

// Why a drive was chosen.
struct Reason {
    enum class Case { footage, shoot, picked, room, lastPick, firstByName, only };
    Case kind = Case::only;
    int count = 0;  // footage
    QString name;   // shoot

    static Reason footage(int n) { return {Case::footage, n, {}}; }
    static Reason shoot(const QString& name) { return {Case::shoot, 0, name}; }
    static Reason of(Case c) { return {c, 0, {}}; }
    bool operator==(const Reason&) const = default;
};

struct Decision {
    bool ask = false;
    QString uuid;  // when not asking
    Reason reason;

    static Decision use(const QString& uuid, Reason reason) { return {false, uuid, reason}; }
    static Decision askUser() { return {true, {}, {}}; }
    bool operator==(const Decision& o) const { return ask == o.ask && (ask || (uuid == o.uuid && reason == o.reason)); }
};

// Nothing when there are no candidates.
std::optional<Decision> decide(std::vector<Candidate> candidates, int64_t needs, const std::optional<QString>& picked,
                               const std::optional<QString>& lastPick);

// How many of the card's counted files each drive already holds (found by
// fingerprint, or looking alike where no fingerprint can tell); every drive
// gets an entry. Throws the catalog's error.
std::map<QString, int> onDrive(Catalog& catalog, const QString& card, const QStringList& drives);

// The line shown under the chosen drive; nothing for reasons not worth one.
std::optional<QString> because(const Reason& reason);

}  // namespace CopyTarget
