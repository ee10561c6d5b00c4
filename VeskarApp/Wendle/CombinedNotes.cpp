/*
 * Holds the planning area's release notes as one fixed table, grouped by version, with one or more
 * notes to a version. It is built on the first call and shared by later ones.
 */
#include "VeskarApp/Wendle/CombinedNotes.h"

#include "Common/PlatformWords.h"

const UpdateNotes::Table& combinedUpdateNotes() {
    // A local static is initialised once, even if threads race to the first call, and
    // PlatformWords::computer is read at that time rather than at program load.
    static const UpdateNotes::Table table = [] {
        // Takes symbol, title and detail in that order, as UTF-8 literals. The laptop note under
        // 1.25 builds its UpdateNote directly because its title is joined from two strings.
        const auto note = [](const char* symbol, const char* title, const char* detail) {
            return UpdateNote{QString::fromUtf8(symbol), QString::fromUtf8(title), QString::fromUtf8(detail)};
        };
        // Versions are quoted text, so 1.20 keeps its final zero. A version with nothing to tell,
        // such as 1.14, simply has no entry.
        return UpdateNotes::Table{
            {"1.11", {note("film", "Frames from phone videos", "Find the best frames now works on phone and Instagram downloads.")}},
            {"1.12",
             {note("rectangle.on.rectangle", "Boards as a page or slides", "Choose how clients see a board, and preview it before you share."),
              note("play.rectangle", "Videos from the web", "Clips saved from your browser now open, and hero videos can be scrubbed.")}},
            {"1.13", {note("list.bullet.rectangle", "Scenes and framing", "Add scenes to the shot list, and pick the part of each photo a shot uses.")}},
            {"1.15",
             {note("iphone", "Boards on phones", "Clients can pinch and zoom around your board on their phone."),
              note("eye", "See who's looked", "Click a board in Shared with clients to see its views and replies.")}},
            {"1.20", {note("rectangle.on.rectangle", "Better shared boards", "Add your logo, swap a shot's image, and shot list links now show a preview.")}},
            {"1.22", {note("play.rectangle", "Videos keep playing", "A video on a board plays even if you delete the original or unplug its drive.")}},
            {"1.24",
             {note("qrcode", "Shot list links, straight away", "Copy the link or scan the code as soon as you switch sharing on."),
              note("crop", "Photos fit by themselves", "A photo on a shot is cropped to 4:5 or 5:4; click the crop button to change it.")}},
            {"1.25",
             {note("dollarsign.circle", "A budget on every board", "Track costs and receipts, and choose what your client sees."),
              UpdateNote{QStringLiteral("laptopcomputer"), QStringLiteral("Move a board to another ") + PlatformWords::computer,
                         QStringLiteral("Carry on with it on your laptop, then send it back when you're done.")}}},
            {"1.26", {note("hare", "Faster on big boards", "Moving, zooming and dragging feel instant, even on busy boards.")}},
        };
    }();
    // The table lives until the program ends, so callers may keep the reference.
    return table;
}
