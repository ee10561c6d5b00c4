/*
 * Builds the sentences the planning model shows, choosing the wording by the kind of problem, by
 * counts and by what could be kept. Nothing is remembered between calls. A failure is told in two
 * steps: `reason` turns an exception into a short clause, and couldNotSave, layoutNotSaved,
 * layoutNotRemoved or settingsNotSaved takes that clause as its argument. A std::nullopt returned
 * for a side file means there is nothing to show. A std::nullopt passed in as a store failure
 * means that storing was not what failed, so the plain sentence is used.
 */
#include "Common/ByteCount.h"
#include "Common/PlatformWords.h"
#include "Common/StatusWords.h"
#include "WendleModel/WendleWords.h"
#include "WendleSync/SwitchOffs.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QStringList>
#include <system_error>

namespace wendle::WendleWords {

namespace {

// What the user is told of kept entries: another version's open again in a
// newer version; damaged ones are only kept, unchanged, and not shown. Each
// pair holds the sentence for one entry and the one for `%1` entries.
struct KeptSentences {
    // Callers fill these by position, so the order counts: newer one, newer many, damaged one,
    // damaged many. Only the two `Many` strings go through arg; a `%1` in a `One` string would be
    // shown as it stands.
    QString newerOne, newerMany, damagedOne, damagedMany;
};

// `kept` counts the damaged entries too, so the newer ones are the difference. With kept 3 and
// damaged 1, newer is 2: the result is newerMany with 2 in it, a space, then damagedOne. When both
// counts are 0 the list stays empty and so does the returned string.
QString keptEntries(const KeptSentences& words, int kept, int damaged) {
    const int newer = kept - damaged;
    QStringList out;
    if (newer == 1) out << words.newerOne;
    if (newer > 1) out << words.newerMany.arg(newer);
    if (damaged == 1) out << words.damagedOne;
    if (damaged > 1) out << words.damagedMany.arg(damaged);
    return out.join(QLatin1Char(' '));
}

}  // namespace

// For a file set aside, the cases go from the most that is known to the least: restored with a
// time, restored without one, not restored. For kept boards, `damaged` must be a part of `count`,
// as keptEntries subtracts it.
QString loadProblem(const Storage::LoadProblem& problem) {
    switch (problem.kind) {
    case Storage::LoadProblem::Kind::fileSetAside:
        // This test has to come before the one for `restored` alone, which would match as well and
        // leave the time out. It also guards the reading of the optional savedAt. One arg call
        // fills the three markers in a single pass, so a percent sign and digit in the file's name
        // are not taken for a marker.
        if (problem.restored && problem.savedAt)
            return QStringLiteral("Your boards file was damaged, so Veskar Wendle opened the copy saved %1 at %2. The "
                                  "damaged file is kept, unchanged, as \"%3\".")
                .arg(Summary::dayWord(*problem.savedAt, Date::now()), Summary::timeOfDay(*problem.savedAt),
                     problem.name);
        // A copy was restored but its time is not known, so the sentence names no day or hour.
        if (problem.restored)
            return QStringLiteral("Your boards file was damaged, so Veskar Wendle opened its last saved copy. The "
                                  "damaged file is kept, unchanged, as \"%1\".")
                .arg(problem.name);
        return QStringLiteral("Your boards file couldn't be read. It's kept, unchanged, as \"%1\" in Veskar Wendle' "
                              "folder, so nothing in it is lost.")
            .arg(problem.name);
    case Storage::LoadProblem::Kind::boardsKept:
        return keptEntries(
            {QStringLiteral("One board couldn't be opened by this version of Veskar Wendle. It's kept safe, "
                            "unchanged, and opens again in a newer version."),
             QStringLiteral("%1 boards couldn't be opened by this version of Veskar Wendle. They're kept safe, "
                            "unchanged, and open again in a newer version."),
             QStringLiteral("One board is damaged, so it isn't shown. It's kept, unchanged, in your boards file."),
             QStringLiteral("%1 boards are damaged, so they aren't shown. They're kept, unchanged, in your boards "
                            "file.")},
            problem.count, problem.damaged);
    }
    // The switch has no default, so a kind without a case ends here with an empty string.
    return {};
}

// Speaks of two files only, the layouts and the studio settings, and gives std::nullopt for the
// rest. Layouts kept one by one are reported first; `copy` matters only when that case does not
// apply.
std::optional<QString> sideFileSetAside(const Storage::SetAside& aside) {
    const bool layouts = aside.file == Storage::layoutsFile();
    if (!layouts && aside.file != Storage::settingsFile()) return std::nullopt;
    // With kept 2 and damaged 2 there are no newer ones, so keptEntries gives just the sentence
    // that 2 of the layouts are damaged.
    if (layouts && aside.kept > 0)
        return keptEntries(
            {QStringLiteral("One of your layouts couldn't be opened by this version of Veskar Wendle, so it isn't "
                            "shown. It's kept safe, unchanged, and opens again in a newer version."),
             QStringLiteral("%1 of your layouts couldn't be opened by this version of Veskar Wendle, so they aren't "
                            "shown. They're kept safe, unchanged, and open again in a newer version."),
             QStringLiteral("One of your layouts is damaged, so it isn't shown. It's kept, unchanged, in its file."),
             QStringLiteral("%1 of your layouts are damaged, so they aren't shown. They're kept, unchanged, in "
                            "their file.")},
            aside.kept, aside.damaged);
    // An empty `copy` means no file was kept with the old contents, so the words warn that the
    // next save replaces them. The promise below, that nothing is lost, would be untrue here.
    if (aside.copy.isEmpty())
        return layouts ? QStringLiteral("Your layouts couldn't be read, and no copy of their file could be kept, so "
                                        "the next layout you save replaces it.")
                       : QStringLiteral("Your studio settings couldn't be read, and no copy of their file could be "
                                        "kept, so the next change to the settings replaces it.");
    const QString what =
        layouts ? QStringLiteral("Your layouts couldn't be read, so none are shown. The file is kept")
                : QStringLiteral("Your studio settings couldn't be read, so Veskar Wendle uses its usual ones. The file "
                                 "is kept");
    // The member call binds before the plus, so arg fills only the second piece. A marker put into
    // `what` would be shown unfilled.
    return what + QStringLiteral(", unchanged, as \"%1\" in Veskar Wendle's folder, so nothing in it is lost.")
                      .arg(aside.copy);
}

// Picks the loss to describe by comparing `file` with the names Storage gives, then adds one
// ending shared by the four files. The names must match exactly; another name gives std::nullopt.
std::optional<QString> sideFileUnread(const QString& file) {
    QString what;
    if (file == Storage::layoutsFile()) what = QStringLiteral("Your layouts couldn't be read, so none are shown.");
    else if (file == Storage::settingsFile())
        what = QStringLiteral("Your studio settings couldn't be read, so Veskar Wendle uses its usual ones.");
    else if (file == Storage::switchOffsFile())
        what = QStringLiteral("Links you switched off couldn't be read, so some may still be open on the share "
                              "service.");
    else if (file == Storage::phoneTicksFile())
        what = QStringLiteral("Ticks made here couldn't be read, so some may not reach the crew's phones, and an older "
                              "tick from a phone may undo one made here.");
    else return std::nullopt;
    return what + QStringLiteral(" Their file is kept as it is, and Veskar Wendle writes nothing over it until it can "
                                 "be read again.");
}

QString folderNotMade() {
    return QStringLiteral("Veskar Wendle couldn't make its folder, so nothing will be kept after you quit.");
}

QString noFolderAtAll() {
    return QStringLiteral("Veskar Wendle couldn't make a folder for its boards, not even a temporary one, so it "
                          "can't open any. Copying cards goes on as usual.");
}

QString boardsOpenElsewhere() {
    return QStringLiteral("Your boards are open in another Veskar, on this computer or on one that shares your home "
                          "folder, so this one can't open them, and nothing made here is kept after you quit. Quit "
                          "the other Veskar, then open this one again.");
}

QString boardsUnread() {
    return QStringLiteral("Your boards file couldn't be read. It's kept as it is, and Veskar Wendle writes nothing "
                          "over it until it can be read again.");
}

// The same words as the switch-offs' list that could not be saved.
QString couldNotSave(const QString& reason) { return SwitchOffs::notSaved(reason); }

// A clause rather than a sentence: it starts in lower case and ends with a full stop, like the
// store clauses in `reason`, so that it can be handed to couldNotSave.
QString diskDidNotAnswer() { return QStringLiteral("the disk holding your boards didn't answer in time."); }

QString unsavedWhenQuitting() {
    return QStringLiteral("Your latest changes to your boards aren't saved yet. Keep Veskar open and it keeps trying, "
                          "or quit and lose them.");
}

QString keepTrying() { return QStringLiteral("Keep Trying"); }

QString quitAndLoseChanges() { return QStringLiteral("Quit and Lose Changes"); }

namespace {

// The side file `file` (as Storage names it) was not saved: it could not be read.
QString sideFileNotWrittenOver(const QString& file) {
    // A name that is none of the four below keeps these general words, so the clause is whole in
    // that case too.
    QString what = QStringLiteral("the file");
    if (file == Storage::layoutsFile()) what = QStringLiteral("the layouts file");
    else if (file == Storage::settingsFile()) what = QStringLiteral("the studio settings file");
    else if (file == Storage::switchOffsFile()) what = QStringLiteral("the file of the links you switched off");
    else if (file == Storage::phoneTicksFile()) what = QStringLiteral("the file of the phones' ticks");
    return what + QStringLiteral(" couldn't be read, so it isn't written over.");
}

}  // namespace

// Tries a system error first, then a store problem, then the exception's own text. The casts are
// made on pointers, so a type that doesn't fit gives null and the next source is tried, where a
// cast to a reference would throw.
QString reason(const std::exception& error) {
    // The code's message is the system's own text for the error. what() may also carry context
    // given when the error was thrown, such as a call or a path, which doesn't help the user.
    // Errors from std::filesystem derive from this type and come through here as well.
    if (const auto* system = dynamic_cast<const std::system_error*>(&error))
        return QString::fromStdString(system->code().message()) + u'.';
    if (const auto* store = dynamic_cast<const Storage::Problem*>(&error)) {
        // The clauses carry their own full stop, so callers add none. A kind without a case leaves
        // the switch and is told by what() at the end.
        switch (store->kind) {
        case Storage::Problem::Kind::boardsNotRead:
            return QStringLiteral("the boards file couldn't be read, so it isn't written over.");
        case Storage::Problem::Kind::outsideFolder:
            return QStringLiteral("a file would have been written outside Veskar Wendle's folder.");
        case Storage::Problem::Kind::refusedFolder:
            return QStringLiteral("Veskar Wendle's folder isn't one it may use.");
        case Storage::Problem::Kind::inUse:
            return QStringLiteral("another Veskar has your boards open.");
        case Storage::Problem::Kind::sideFileNotRead:
            // The folders are cut from the path in `text` because sideFileNotWrittenOver compares
            // bare file names. For the layouts file the result is "the layouts file couldn't be
            // read, so it isn't written over."
            return sideFileNotWrittenOver(QFileInfo(store->text).fileName());
        }
    }
    return QString::fromUtf8(error.what()) + u'.';
}

QString documentNotKept() {
    return QStringLiteral("That document couldn't be kept. PDF, Word, RTF or text files under 60 MB work.");
}

// What counts is whether a failure is present, not whether its text is empty. A present one goes
// to couldNotSave; std::nullopt gives the hint about file types and size. receiptNotKept and
// photosNotTaken choose in the same way.
QString documentNotKept(const std::optional<QString>& storeFailure) {
    return storeFailure ? couldNotSave(*storeFailure) : documentNotKept();
}

namespace {

// Documents dropped together with `with` ("the photos", "the video"), which were kept instead.
QString documentsNotWith(std::size_t documents, const QString& with) {
    // For one document `%1` is `with`; for more, `%1` is the count and `%2` is `with`. Each
    // chained arg fills the lowest marker left, so the order of the two calls matters. With 3 and
    // "the video" the text begins "The 3 documents dropped with the video". A count of 0 would
    // take the plural wording, so call this only when something was left out.
    if (documents == 1)
        return QStringLiteral("The document dropped with %1 wasn't kept. Drop it again on its own to keep it as a card.")
            .arg(with);
    return QStringLiteral("The %1 documents dropped with %2 weren't kept. Drop them again on their own to keep "
                          "them as cards.").arg(documents).arg(with);
}

}  // namespace

QString documentsNotWithPhotos(std::size_t documents) { return documentsNotWith(documents, QStringLiteral("the photos")); }

QString documentsNotWithVideo(std::size_t documents) { return documentsNotWith(documents, QStringLiteral("the video")); }

QString documentsNotOnPicture(std::size_t documents) {
    // The count decides the pronoun as well as the noun, "it" or "them", which is why there are
    // two whole sentences. 0 would take the second one, so at least one document is expected.
    if (documents == 1)
        return QStringLiteral("A picture takes a photo or a video, so the document wasn't kept. Drop it beside the "
                              "pictures to keep it as a card.");
    return QStringLiteral("A picture takes a photo or a video, so the %1 documents weren't kept. Drop them beside the "
                          "pictures to keep them as cards.").arg(documents);
}

QString receiptNotKept() {
    return QStringLiteral("That receipt couldn't be kept. Photos and PDFs under 60 MB work.");
}

QString receiptNotKept(const std::optional<QString>& storeFailure) {
    return storeFailure ? couldNotSave(*storeFailure) : receiptNotKept();
}

QString photosUnreadable() { return QStringLiteral("Those files aren't photos Veskar Wendle can read."); }

QString photosNotTaken(const std::optional<QString>& storeFailure) {
    return storeFailure ? couldNotSave(*storeFailure) : photosUnreadable();
}

QString photoUnreadable() { return QStringLiteral("That file isn't a photo Veskar Wendle can read."); }
QString pictureUnreadable() { return QStringLiteral("That picture couldn't be read."); }
QString tooMuchToPaste() {
    return QStringLiteral("That's too much to paste on a board at once. Copy fewer cards or less text and try again.");
}
QString pictureNotCopied() { return QStringLiteral("That picture couldn't be copied."); }
QString cropNotKept() {
    return QStringLiteral("That picture changed while you were cropping it, so the crop wasn't kept.");
}
// The number is text and goes in as given, so one such as "3A" gives "Delete shot 3A?".
QString deleteShotTitle(const std::optional<QString>& number) {
    return number ? QStringLiteral("Delete shot %1?").arg(*number) : QStringLiteral("Delete this shot?");
}
QString sceneTitle(std::size_t number) { return QStringLiteral("Scene %1").arg(number); }
QString noPhotoOnClipboard() {
    return QStringLiteral("There's no photo on the clipboard. Copy one (or take a screenshot with Ctrl+Shift+Print) and "
                          "try again.");
}

QString webLinkDropped() {
    // The keys come from Qt's binding for Paste on this platform, written in the platform's own
    // style, so on Windows the hint shows Ctrl+V. Fixed text would be wrong where the keys differ.
    return QStringLiteral("That's a web link. Copy it and paste it on the board (%1) to make a link card.")
        .arg(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText));
}

QString nothingToTake() { return QStringLiteral("Drop a video (MP4 or MOV), photos, or a brief (PDF, Word or text)."); }

// Lists only what the section holds, then adds a verb that agrees with the list, then the tail.
// With 2 pictures, 1 hero video and text, it begins "Its 2 pictures, its hero video and what's
// written in it go too." Counts of 0 add nothing to the list.
QString sectionDeleteMessage(std::size_t pictures, std::size_t heroVideos, bool written) {
    const QString tail = QStringLiteral("Undo (Ctrl+Z) brings it back. Your files on this %1 aren't touched.")
                             .arg(PlatformWords::computer);
    QStringList parts;
    if (pictures == 1) parts << QStringLiteral("its picture");
    if (pictures >= 2) parts << QStringLiteral("its %1 pictures").arg(pictures);
    if (heroVideos == 1) parts << QStringLiteral("its hero video");
    if (heroVideos >= 2) parts << QStringLiteral("its %1 hero videos").arg(heroVideos);
    if (written) parts << QStringLiteral("what's written in it");
    // A section with nothing in it gets the tail alone. This return also protects the lines below,
    // as takeLast and the change to the first letter both need at least one part.
    if (parts.isEmpty()) return tail;
    // The last part is taken off so that "and" stands before it alone and commas join the ones
    // ahead of it. Two parts give "its picture and its hero video", with no comma.
    const QString last = parts.takeLast();
    QString list = parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    // The parts are written for the middle of a sentence, as any of them may come later in the
    // list, so the capital is set only once the first one is known.
    list[0] = list[0].toUpper();
    // Anything still in `parts` after takeLast means that two or more things were listed. A single
    // part can be plural too: "its 2 pictures" alone needs "go", while "what's written in it"
    // alone needs "goes".
    const bool many = !parts.isEmpty() || pictures >= 2 || heroVideos >= 2;
    return list + (many ? QStringLiteral(" go too. ") : QStringLiteral(" goes too. ")) + tail;
}

QString nothingToDrop() { return QStringLiteral("Drop photos, a video (MP4 or MOV) or a document (PDF, Word or text)."); }

QString choosePhotos() {
    return QStringLiteral(
        "Choose photos to add to the board. They're copied into Veskar Wendle; the originals aren't touched.");
}

QString awayBoardNotDeleted() {
    return QStringLiteral("This board is on your other %1. Take it back first, then delete it.").arg(PlatformWords::computer);
}

QString awayBoardNotWritten() {
    return QStringLiteral("This board went to your other %1, so nothing was added to it. Take it back first, then try again.")
        .arg(PlatformWords::computer);
}

// The reason follows the colon unchanged, here and in the two functions below, so it should be a
// clause with its own full stop, as `reason` gives. An example is "That layout couldn't be saved:
// another Veskar has your boards open."
QString layoutNotSaved(const QString& reason) { return QStringLiteral("That layout couldn't be saved: ") + reason; }
QString layoutNotRemoved(const QString& reason) { return QStringLiteral("That layout couldn't be removed: ") + reason; }
QString settingsNotSaved(const QString& reason) { return QStringLiteral("Couldn't save settings: ") + reason; }
QString notALogo() { return QStringLiteral("That file isn't a logo Veskar Wendle can read. Try a PNG, JPG or SVG."); }
QString colourPanelTitle() { return QStringLiteral("Colour"); }
QString backdropPanelTitle() { return QStringLiteral("Board background"); }

// The labels are the user's words and can differ from the enumerators: image is "Picture", file is
// "Document" and swatch is "Colour". A new kind needs its own case here, or it is shown as "Card".
QString cardKindLabel(FreeKind kind) {
    switch (kind) {
    case FreeKind::note: return QStringLiteral("Note");
    case FreeKind::heading: return QStringLiteral("Heading");
    case FreeKind::image: return QStringLiteral("Picture");
    case FreeKind::video: return QStringLiteral("Video");
    case FreeKind::link: return QStringLiteral("Link");
    case FreeKind::column: return QStringLiteral("Column");
    case FreeKind::board: return QStringLiteral("Board");
    case FreeKind::list: return QStringLiteral("List");
    case FreeKind::place: return QStringLiteral("Place");
    case FreeKind::talent: return QStringLiteral("Talent");
    case FreeKind::shot: return QStringLiteral("Shot");
    case FreeKind::file: return QStringLiteral("Document");
    case FreeKind::swatch: return QStringLiteral("Colour");
    }
    return QStringLiteral("Card");
}

QString sectionHit() { return QStringLiteral("Section"); }
QString captionHit() { return QStringLiteral("Caption"); }
QString pictureWordsHit() { return QStringLiteral("Words in a picture"); }
QString lineHit() { return QStringLiteral("Line"); }
QString shotHit(const QString& number) { return QStringLiteral("Shot ") + number; }
QString untitledBoard() { return QStringLiteral("Untitled board"); }

// The two strings fill VideoFailure by position, first `failed`, then `note`, as in the other
// functions that return one. Swapped, the explanation would become the headline.
VideoFailure videoUnopened() {
    return {QStringLiteral("This video can't be opened."),
            QStringLiteral("This may be due to the video's file type or this %1. MP4 or MOV works best.")
                .arg(PlatformWords::computer)};
}

VideoFailure videoWithoutPicture() {
    return {QStringLiteral("This video's picture can't be shown, so stills and GIFs can't be made from it."),
            QStringLiteral("This may be due to the video's file type or this %1.").arg(PlatformWords::computer)};
}

VideoFailure videoWithoutStills() {
    return {QStringLiteral("Stills and GIFs can't be made from this video."),
            QStringLiteral("This may be due to the video's file type or this %1.").arg(PlatformWords::computer)};
}

// The singular changes the verb and pronoun as well as the noun. A count of 0 would read "0 GIFs",
// so this is for when at least one is missing.
QString gifsNotMade(int count) {
    if (count == 1) return QStringLiteral("1 GIF couldn't be made from this video, so it isn't on the board.");
    return QStringLiteral("%1 GIFs couldn't be made from this video, so they aren't on the board.").arg(count);
}

// Only a lack of space has its own words, because the user can act on the amount needed. Other
// failures share the advice to check the file and its drive.
VideoFailure videoNotCopied(const std::exception& error) {
    // The cast gives null for an exception of another type, so `problem` is tested before its kind
    // and `bytes` are read. A copy problem of another kind falls through to the general words.
    const auto* problem = dynamic_cast<const Storage::VideoCopyProblem*>(&error);
    if (problem && problem->kind == Storage::VideoCopyProblem::Kind::noSpace)
        return {QStringLiteral("There isn't room on this %1 for a copy of this video.").arg(PlatformWords::computer),
                QStringLiteral("Veskar Wendle keeps its own copy of every video, so it plays even if the original is "
                               "moved or deleted. It needs about %1 free.")
                    .arg(ByteCount::fileStyle(problem->bytes))};
    return {QStringLiteral("This video couldn't be copied."),
            QStringLiteral("Check it's still there (and its drive is still plugged in), then try again.")};
}

}  // namespace wendle::WendleWords
