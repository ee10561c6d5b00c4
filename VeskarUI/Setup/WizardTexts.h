#pragma once
#include "Common/Date.h"
#include "VeskarModel/InsideEdits.h"
#include "VeskarModel/SetupRecords.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// What the folder set-up's frame, steps bar, bottom bar and done step say and
// show, worked out from the set-up record alone.
namespace WizardTexts {

using FolderSetup = ModelRecords::FolderSetup;
using Page = FolderSetup::Page;

// "Set up <name>", or "<name> folder setup" for an edit from the settings.
QString frameTitle(const FolderSetup& f);
// The bottom bar's promise.
QString safetyText(const FolderSetup& f);

// One item of the steps bar.
struct StepItem {
    enum class State { current, done, ahead };
    State state = State::ahead;
    // Clickable: the model moves there (a page up to the current one or up to
    // the furthest reachable one).
    bool enabled = true;
    bool operator==(const StepItem&) const = default;
};
StepItem stepItem(Page page, Page current, const QSet<Page>& visited, Page reachable);
// "Step 2 of 5, Grouping, done": what a screen reader says of an item.
QString stepSpoken(Page page, const StepItem& item);

// The bottom bar's left button: none on the first page of a new set-up,
// Cancel on the first page of an edit, Back on every other page.
enum class LeadingButton { none, back, cancel };
LeadingButton leadingButton(const FolderSetup& f);
// "Save setup" (an edit) or "Save" on the last page; "Continue" before it.
QString trailingTitle(const FolderSetup& f);

// The calendar year of a moment in the user's time zone.
int yearOf(Date when);
// The layout's summary with every year level written as `year`.
QString summaryThisYear(const FolderTemplate& t, int year);
// How camera folders are made, in one sentence.
QString cameraSentence(const FolderTemplate& t);

// The inside page: its heading, the holds menus' labels, the quick-add
// chips, the camera-folder line and the notes under the folders.
QString insideTitle();
QString insideDetail();
QString noInsideFolders();
QString holdsLabel(InsideEdits::Holds holds);
QString chipTitle(InsideEdits::Chip chip);
QString cameraSwitch(bool on);
QString cameraSlot();
QString cameraWordPlaceholder();
QString cameraWordName();
QString downloadsHelp();
QString addInsideHelp();
QString moveUpHelp();
QString moveDownHelp();
QString removeHelp();
QString mediaNote(const InsideEdits::MediaNote& note);
// Shown while the layout has no folder marked for downloads.
QString noDownloadsNote(const FolderTemplate& t);

// The preview of the next project beside the question pages.
QString previewHeading(const FolderSetup& f);
QString previewSubtitle();
QString previewSlotSample();
QString previewSlotMeaning();
QString previewCardLead();
QString previewCardVideo();
QString previewCardPhotos();
QString previewCardAudio();
QString previewFooterLead();
QString previewNoPath();
// The notes and names of the preview's lines.
QString pickAFolder();
QString untitled();
QString placeFolderNote(const QString& drive, bool year);
QString newPlaceNote(bool computer);
QString yearNote();
QString clientName(const FolderTemplate& t);
QString fixedNote();
QString projectNote();
QString conditionNote(FolderTemplate::Folder::When when, bool made);
QString emptyNote();
QString clipsNote();
QString photosNote();
QString audioNote();
// The two cameras a sample card is shown with when no camera was learned.
QStringList sampleCameras();

// ---- The place page ----

// What stands above the place page's choices on a drive.
enum class ScanBlock { none, found, scanning, unreadable, noPattern };
ScanBlock scanBlock(const FolderSetup& f, bool layoutFound, int64_t scansRunning);
QString placeTitle(const FolderSetup& f);
QString placeDetail(const FolderSetup& f);
// The answers of the place page, for a drive or a folder on this computer.
struct PlaceCard {
    QString title;
    QString detail;
};
PlaceCard existingCard(const FolderSetup& f);
PlaceCard newFolderCard(const FolderSetup& f);
PlaceCard topCard(const FolderSetup& f);
// The found-layout box's first sentence and the count after it.
QString foundLead(const FolderSetup& f);
QString foundCount(const FolderScan::Result& r);
QString scanningText(const FolderSetup& f);
QString unreadableText(const FolderSetup& f);
QString noPatternText(const FolderSetup& f);
// "Or use the same setup as <drive>:" for the start that takes that drive's layout.
QString sameLayoutLead(const QString& drive);
// The path "A folder already on <name>" hands over: the picked one, else the
// last one looked at, else none.
QStringList existingCardPath(const FolderSetup& f);

// ---- The create-top-folder step ----

// Why Create waits while the drive is unplugged.
QString createTopUnplugged(const FolderSetup& f);

// ---- The folder picker ----

// "camera folder · can't use", "1 folder", "<n> folders" or "empty".
QString rowCount(const SetupFolders::Entry& entry);
// Whether a listed folder is the picked one.
bool rowPicked(const FolderSetup& f, const QString& entryName);
// What the list shows when it has no rows: the folders, a spinner, or a sentence.
enum class PickerList { rows, loading, empty, unplugged };
PickerList pickerList(const FolderSetup& f, bool plugged);
QString pickerMessage(const FolderSetup& f, PickerList list);
// The footer: "Projects go in " and the bold "<name> › <path>", or the hint alone.
struct PickerFooter {
    QString lead;
    QString bold;
    bool operator==(const PickerFooter&) const = default;
};
PickerFooter pickerFooter(const FolderSetup& f);
// The first year-named folder on the picked path, which the year toggle names.
std::optional<QString> yearToggleName(const FolderSetup& f);
QString yearToggleText(const QString& name);

// ---- The grouping page and the level editor ----

// The folder the grouping sits in: the picked folder's name (this year for a
// year folder while year folders are on), the new folder's name, or the drive's.
QString placeName(const FolderSetup& f, Date today);
// The client word: the layout's label, else "Client".
QString clientWord(const FolderSetup& f);
QString groupingTitle(const QString& place);
QString groupingDetail();
QString noLevelsText();
QString customDetail(const QString& label);
// A ready grouping's card: chosen while not custom and the levels are equal;
// its badge only then, and only while matched.
bool groupingCardOn(const FolderSetup& f, const std::vector<FolderTemplate::Level>& levels);
std::optional<QString> groupingBadge(const FolderSetup& f, const std::vector<FolderTemplate::Level>& levels,
                                     const QString& place);
// The note on what the picked folder holds, with what it offers under it.
struct SummaryNote {
    enum class Tone { blue, green, grey };
    enum class Offer { none, matchInstead, matchOrOwn, ownOnly };
    Tone tone = Tone::grey;
    QString text;
    Offer offer = Offer::none;
    bool operator==(const SummaryNote&) const = default;
};
std::optional<SummaryNote> summaryNote(const FolderSetup& f, const QString& place);
QString matchInsteadTitle(const QString& place);
std::optional<QString> yearNote(const FolderSetup& f, int year);
std::optional<QString> topNote(const FolderSetup& f);
// The words offered for clients, in order, and the word chips' states.
const QStringList& clientWords();
struct WordChips {
    std::optional<qsizetype> on;  // which of the offered words is on (its place in clientWords()); none when "Other" is
    bool otherOn = false;
    bool operator==(const WordChips&) const = default;
};
WordChips wordChips(const QString& label);
// The client word stored for a choice: trimmed of spaces and tabs, none when
// nothing is left.
std::optional<QString> storedClientWord(const QString& typed);
// What "Other" sets: the typed word, else "Artist".
QString otherWord(const QString& typed);
QString clientWordLine(const QString& label);

// ---- The name page ----

QString nameTitle();
QString nameDetail();
// The name page's controls for a draft.
struct NameControls {
    bool dateIn = false;
    bool dateEnabled = false;   // the "The date" checkbox
    bool menuEnabled = false;   // the date style menu
    bool nameIn = false;
    bool nameEnabled = false;   // the "Project name" checkbox
    bool bothIn = false;        // the order and the separator can be chosen
    bool nameFirst = false;
    int between = 0;            // 0 space, 1 dash, 2 underscore
    bool withoutDateNote = false;
    bool pickOne = false;       // the preview reads "Pick at least one"
    bool operator==(const NameControls&) const = default;
};
NameControls nameControls(const FolderTemplate& t);
// The separators of "Between them", in order, with their titles.
const std::vector<std::pair<QString, QString>>& betweenChoices();
QString withoutDateNote();
// "Set to match your projects in <folder>." when the naming was matched to a picked folder.
std::optional<QString> matchedNote(const FolderSetup& f);

}  // namespace WizardTexts
