/*
 * Holds the update notes as a table keyed by version text and picks those to show for one version.
 * The table and the shared fixes note are each built on first use and then handed out by reference
 * for the rest of the run. The lookup copies from the table before adding the caller's extra
 * notes, so the shared entries stay unchanged.
 */
#include "VeskarCore/Status/ReleaseNotes.h"

#include "Common/PlatformWords.h"

namespace UpdateNotes {

const UpdateNote& fixes() {
    static const UpdateNote note{QStringLiteral("wrench.and.screwdriver"), QStringLiteral("Fixes and small improvements"),
                                 QStringLiteral("Everything works as before, just a little better.")};
    return note;
}

namespace {

// Each version should be listed once: a map keeps a single entry per key, so the notes of a
// repeated version would be lost.
Table makeTable() {
    // The detail is a QString rather than a plain literal because some sentences are joined with
    // the platform's own words for the tray or file manager.
    const auto note = [](const char* symbol, const char* title, const QString& detail) {
        return UpdateNote{QString::fromUtf8(symbol), QString::fromUtf8(title), detail};
    };
    // Notes built with this title carry a different symbol from fixes(), so they don't compare
    // equal to it, even where title and detail are the same.
    const char* small = "Fixes and small improvements";
    return Table{
        {"1.12", {note("sparkles", "A note with every update", "What changed, in a few words, like this.")}},
        {"1.13",
         {note("calendar", "More date styles",
               "New setups start dates as 2026-10-21, and veskar now reads 10.21.26 and 21-10-26 too."),
          note("checkmark.seal", "Fixes from your feedback",
               "Cards with no ID are named, and Add to project works with projects straight on the drive.")}},
        {"1.14", {note("checkmark.seal", small, "This note now shows once, after the update, instead of twice.")}},
        {"1.16", {note("checkmark.seal", small, "Everything works as before, just a little better.")}},
        {"1.17", {note("checkmark.seal", small, "Bug fixes and small changes that make veskar more reliable.")}},
        {"1.18",
         {note("sun.max", "Easier to read in light mode",
               QStringLiteral("Safe to format in the ") + PlatformWords::systemTray +
                   QStringLiteral(" now stands out clearly on light backgrounds."))}},
        {"1.19",
         {note("calendar", "Folder setup fits the window",
               "The date style is now one menu, so every setup page fits on screen.")}},
        {"1.20",
         {note("sdcard", "Cards remembered", "Tell Veskar a card is a camera card once, and it won't ask again."),
          note("menubar.rectangle", "Quieter when a card goes in",
               "Only the small pop-up opens, and your windows stay where they are.")}},
        {"1.21", {fixes()}},
        {"1.22", {fixes()}},
        {"1.23",
         {note("folder.badge.plus", "New year, new folder",
               "If your folder setup uses year folders, Veskar now makes each new year's folder for you.")}},
        {"1.24",
         {note("clock", "Time left while copying",
               QStringLiteral("See about how long a copy has left, as your ") + PlatformWords::fileManager +
                   QStringLiteral(" shows it."))}},
        {"1.25",
         {note("externaldrive.badge.checkmark", "Back up to your backup drive",
               "Copy a project on to your backup drive, every file checked.")}},
        {"1.26",
         {note("arrow.down.circle", "Updates install themselves",
               "Veskar updates while you're away, never during a copy. Change it in Settings."),
          note("bolt", "Backing up opens faster", "The Back up list is worked out ahead, so it's ready when you click.")}},
    };
}

}  // namespace

const Table& veskar() {
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const Table table = makeTable();
    return table;
}

std::vector<UpdateNote> notes(const QString& version, const Table& extra) {
    std::vector<UpdateNote> joined;
    // A version without an entry, such as "1.15", leaves the list empty here, and only extra notes
    // can fill it.
    if (const auto own = veskar().find(version); own != veskar().end()) joined = own->second;
    if (const auto more = extra.find(version); more != extra.end()) {
        joined.insert(joined.end(), more->second.begin(), more->second.end());
    }
    // Built-in notes stand first, so the extra ones are cut first: 2 built-in and 3 extra make 5,
    // of which both built-in and the first extra remain. Exactly three pass untouched.
    if (joined.size() >= 4) joined.resize(3);
    return joined;
}

}  // namespace UpdateNotes
