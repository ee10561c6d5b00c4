#pragma once
#include "VeskarCore/Status/LastCheck.h"

#include <QString>
#include <map>
#include <optional>

class CardServices;

// Each card's last finished check, kept in the catalog so a card that is out,
// or the program started again, shows its verdict. It keeps the map read with
// start-up (KeptSettings::lastChecks) up to date; the write goes off the GUI
// thread, and a check that says the same as the kept one on the same day is
// not written again.
class LastChecks {
public:
    // `kept`: the last checks as read with start-up, by card id; the cards'
    // sessions, the clock and the setting writes are reached through `services`.
    LastChecks(CardServices& services, std::map<QString, LastCheck>& kept) : services_(services), kept_(kept) {}
    LastChecks(const LastChecks&) = delete;
    LastChecks& operator=(const LastChecks&) = delete;

    // Keeps each card's new finished check as its last check (written off the GUI thread).
    void keep();
    // The card's last finished check, across restarts; none while none was kept.
    std::optional<LastCheck> of(const QString& card) const;

private:
    CardServices& services_;
    std::map<QString, LastCheck>& kept_;
};
