#pragma once
#include "Common/Date.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarCore/Status/CardVerdict.h"

#include <QString>
#include <cstdint>
#include <optional>

class Catalog;

// A card's last finished check, kept in the catalog so that a card that is
// out, or a start of the program later, still shows what the card was told:
// safe to format, or not yet with how many files still to copy.
struct LastCheck {
    CardVerdict verdict = CardVerdict::toCopy;  // safe, onlyHere, toCopy, unconfirmed or checking
    int64_t toCopy = 0;                        // files not yet safe
    Date at;                                   // when the check was made

    bool operator==(const LastCheck&) const = default;

    // What a check result leaves to remember; nothing for a check that still
    // waits, found no files, or answered from drives that were not plugged in.
    static std::optional<LastCheck> of(const Check1Result& result, Date at);

    // The catalog setting that keeps a card's last check: "card.lastCheck." + card id.
    static QString key(const QString& card);
    // A record that cannot be read counts as none (logged).
    static std::optional<LastCheck> read(Catalog& catalog, const QString& card);
    static void write(Catalog& catalog, const QString& card, const LastCheck& check);

    // The card's traffic light, as its check gave it.
    std::optional<Status> light() const;
    // The line of the card's page while it is out:
    // "<card> was last checked 28 Dec: Safe to format. Plug it in to check again."
    QString line(const QString& cardName) const;
};
