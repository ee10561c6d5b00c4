#pragma once
#include "VeskarCore/Media/Check1Result.h"

#include <QString>
#include <array>
#include <optional>

// Where a card stands, decided once from its check result. Every place that
// words a card's state (headline, detail, notification, popover, banner, the
// drive page's row and cards line, the card page's header and ring) switches
// on this and never works the state out again.
enum class CardVerdict {
    reading,          // the card is still being read
    waitingForDrive,  // the check waits for a working drive to be plugged in or set up
    folderMissing,    // the folder on this computer the card is checked against is gone
    empty,            // the check found no photos or videos on the card
    toCopy,           // some files are not on the working drive (some may be being checked)
    unconfirmed,      // no file is missing, yet not every file has a checked copy
    checking,         // every missing file looks copied and is being fingerprint-checked
    remembered,       // every file was on the drives when they were last plugged in
    onlyHere,         // every file has a checked copy, but only in folders on this computer
    safe,             // every file has a checked copy on a drive: safe to format
};

namespace CardVerdicts {

inline constexpr std::array<CardVerdict, 10> allCases{
    CardVerdict::reading,    CardVerdict::waitingForDrive, CardVerdict::folderMissing, CardVerdict::empty,
    CardVerdict::toCopy,     CardVerdict::unconfirmed,     CardVerdict::checking,      CardVerdict::remembered,
    CardVerdict::onlyHere,   CardVerdict::safe};

// The verdict of a check result. A check that waits is waiting whatever the
// card holds; a finished one is judged by its files.
CardVerdict of(const Check1Result& result);

// The check has not finished: it is reading the card or waits for a drive or folder.
bool waits(CardVerdict verdict);

// The card's traffic light: green when safe or remembered, red while files are
// missing, being checked or only on this computer, none otherwise.
std::optional<Status> light(CardVerdict verdict);

// The verdict's name for logs and test names ("toCopy", "onlyHere").
QString text(CardVerdict verdict);

}  // namespace CardVerdicts
