/*
 * Reduces a check result to a single verdict and derives from that verdict whether the card waits,
 * which light it shows and its text. Only `of` looks at the result; the other functions take the
 * verdict it returned, so they can't disagree about the same card.
 */
#include "VeskarCore/Status/CardVerdict.h"

#include "Common/EnumText.h"

namespace {

// A new verdict needs a row here, besides its case in `waits` and `light`.
constexpr auto kTexts = enumTexts<CardVerdict>("card verdict", {
    {CardVerdict::reading, u"reading"},
    {CardVerdict::waitingForDrive, u"waitingForDrive"},
    {CardVerdict::folderMissing, u"folderMissing"},
    {CardVerdict::empty, u"empty"},
    {CardVerdict::toCopy, u"toCopy"},
    {CardVerdict::unconfirmed, u"unconfirmed"},
    {CardVerdict::checking, u"checking"},
    {CardVerdict::remembered, u"remembered"},
    {CardVerdict::onlyHere, u"onlyHere"},
    {CardVerdict::safe, u"safe"},
});

}  // namespace

namespace CardVerdicts {

CardVerdict of(const Check1Result& result) {
    using Waiting = Check1Result::Waiting;
    // Comes before the test for files, so that a card still being read with none listed yet isn't
    // called empty.
    if (result.waiting) {
        switch (*result.waiting) {
        case Waiting::reading: return CardVerdict::reading;
        case Waiting::workingDrive:
        case Waiting::noWorkingDrive: return CardVerdict::waitingForDrive;
        case Waiting::computerFolderMissing: return CardVerdict::folderMissing;
        }
    }
    if (result.files.empty()) return CardVerdict::empty;
    // Must precede the copiedAndChecked test, or an all-green result made from memory could be
    // reported as safe or onlyHere.
    if (result.fromMemory && result.allGreen()) return CardVerdict::remembered;
    if (result.copiedAndChecked()) return result.onlyOnComputer ? CardVerdict::onlyHere : CardVerdict::safe;
    if (result.onlyChecking()) return CardVerdict::checking;
    // Reached with files that are neither all copied and checked nor merely checking; without a
    // red one among them there is nothing to copy, only something to confirm.
    return result.redCount() > 0 ? CardVerdict::toCopy : CardVerdict::unconfirmed;
}

bool waits(CardVerdict verdict) {
    switch (verdict) {
    case CardVerdict::reading:
    case CardVerdict::waitingForDrive:
    case CardVerdict::folderMissing: return true;
    case CardVerdict::empty:
    case CardVerdict::toCopy:
    case CardVerdict::unconfirmed:
    case CardVerdict::checking:
    case CardVerdict::remembered:
    case CardVerdict::onlyHere:
    case CardVerdict::safe: return false;
    }
    // The switch has no default, so compilers can warn about an unhandled verdict; this return
    // covers values outside the enumerators.
    return false;
}

// onlyHere is red although its files are copied and checked, because the copies exist only on this
// computer.
std::optional<Status> light(CardVerdict verdict) {
    switch (verdict) {
    case CardVerdict::safe:
    case CardVerdict::remembered: return Status::green;
    case CardVerdict::toCopy:
    case CardVerdict::checking:
    case CardVerdict::onlyHere: return Status::red;
    case CardVerdict::reading:
    case CardVerdict::waitingForDrive:
    case CardVerdict::folderMissing:
    case CardVerdict::empty:
    case CardVerdict::unconfirmed: return std::nullopt;
    }
    return std::nullopt;
}

QString text(CardVerdict verdict) { return kTexts.text(verdict); }

}  // namespace CardVerdicts
