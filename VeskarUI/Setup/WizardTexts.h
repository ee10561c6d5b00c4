#pragma once
#include "Common/Date.h"
#include "VeskarModel/InsideEdits.h"
#include "VeskarModel/SetupRecords.h"

#include <QSet>
#include <QString>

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

// The line a question page shows while its own view is not built yet.
QString pageNotBuilt(Page page);

}  // namespace WizardTexts
