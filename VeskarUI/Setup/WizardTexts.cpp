/*
 * Turns the state of a folder set-up into the words, notes and small choices that its pages show.
 * The functions read a FolderSetup, a FolderTemplate or plain values and change nothing in them,
 * so a view can ask again after each edit. An empty optional means there is nothing to say. Words
 * that occur in several sentences come from shared helpers such as holdsLabel() and clientWord(),
 * so a label and a sentence quoting it stay alike.
 */
#include "VeskarUI/Setup/WizardTexts.h"

#include "Common/PlatformWords.h"
#include "VeskarCore/Folders/DateStyle.h"

#include <QDateTime>

namespace WizardTexts {

namespace {
// Used both to join paths for display and to split a template's summary, so it has to match the
// separator that FolderTemplate::summary() writes, spaces included.
const QString arrow = QStringLiteral(" \u203A ");
}

QString frameTitle(const FolderSetup& f) {
    return f.fromSettings ? f.name + QStringLiteral(" folder setup") : QStringLiteral("Set up ") + f.name;
}

QString safetyText(const FolderSetup& f) {
    if (f.isComputer)
        return QStringLiteral("Veskar only works inside this one folder on your ") + PlatformWords::computer + u'.';
    return QStringLiteral("Veskar only reads folder names. Nothing changes until you save.");
}

// The current page counts as current even if it was visited before; a page that is neither keeps
// the item's default state. Pages compare in enum order, and one is disabled only if it lies after
// both the current and the reachable page. With the second page current and the third reachable,
// the fourth and fifth are disabled. Pages before the current one stay enabled whatever is
// reachable.
StepItem stepItem(Page page, Page current, const QSet<Page>& visited, Page reachable) {
    StepItem item;
    if (page == current) {
        item.state = StepItem::State::current;
    } else if (visited.contains(page)) {
        item.state = StepItem::State::done;
    }
    item.enabled = !(page > current && page > reachable);
    return item;
}

QString stepSpoken(Page page, const StepItem& item) {
    const int number = static_cast<int>(page) + 1;
    QString state;
    switch (item.state) {
    case StepItem::State::current: state = QStringLiteral("current"); break;
    case StepItem::State::done: state = QStringLiteral("done"); break;
    case StepItem::State::ahead: state = QStringLiteral("not yet"); break;
    }
    // Reads like "Step 2 of 5, title, done". The title and the state go in through one arg() call,
    // so a percent sign in the title can't be mistaken for the state's placeholder.
    return QStringLiteral("Step %1 of %2, %3, %4")
        .arg(number)
        .arg(FolderSetup::pages.size())
        .arg(FolderSetup::title(page), state);
}

// The place page has nothing before it to go back to. There a set-up opened from Settings can be
// cancelled, while any other shows no button.
LeadingButton leadingButton(const FolderSetup& f) {
    if (f.page != Page::place) return LeadingButton::back;
    return f.fromSettings ? LeadingButton::cancel : LeadingButton::none;
}

QString trailingTitle(const FolderSetup& f) {
    if (f.page != Page::review) return QStringLiteral("Continue");
    return f.fromSettings ? QStringLiteral("Save setup") : QStringLiteral("Save");
}

// The year is taken in local time, because the moment alone doesn't settle it: 23:30 UTC on 31
// December is already the next year one hour east.
int yearOf(Date when) { return when.toQDateTime().toLocalTime().date().year(); }

// Pairs the summary's parts with the template's levels by position and replaces those of year
// levels. Parts A, B and C with levels client and year, for 2031, give "A › 2031 › C". The summary
// may have more parts than there are levels, so the loop stops at the shorter of the two and
// leaves the rest alone.
QString summaryThisYear(const FolderTemplate& t, int year) {
    QStringList parts = t.summary().split(arrow);
    for (qsizetype i = 0; i < parts.size() && i < static_cast<qsizetype>(t.levels.size()); ++i) {
        if (t.levels[static_cast<size_t>(i)].kind == FolderTemplate::Level::Kind::year) parts[i] = QString::number(year);
    }
    return parts.join(arrow);
}

QString cameraSentence(const FolderTemplate& t) {
    const bool clips = t.camerasPath().has_value();
    // A photos path isn't enough: when all photos go in one folder, there is no folder per camera
    // to promise.
    const bool photos = t.photosPath().has_value() && !t.photosInOne();
    if (clips && photos)
        return QStringLiteral("A folder each, for clips and for photos. A second body of the same camera gets \u201CB\u201D.");
    if (clips) return QStringLiteral("A folder each for clips. A second body of the same camera gets \u201CB\u201D.");
    if (photos) return QStringLiteral("A folder each for photos. A second body of the same camera gets \u201CB\u201D.");
    return QStringLiteral("No camera folders: each card's files go in together.");
}

QString insideTitle() { return QStringLiteral("What goes inside each project?"); }
QString insideDetail() {
    return QStringLiteral("Rename anything, and pick where the card's photos and video, and your downloads, go.");
}
QString noInsideFolders() {
    return QStringLiteral("No folders inside: everything from the card goes straight into the project folder.");
}

// mediaNote() and noDownloadsNote() quote these labels to tell the user which one to pick, so new
// wording here reaches those sentences too. Empty leaves the switch by break and shares the final
// return, which also covers a value outside the enum.
QString holdsLabel(InsideEdits::Holds holds) {
    switch (holds) {
    case InsideEdits::Holds::video: return QStringLiteral("Card video goes here");
    case InsideEdits::Holds::photo: return QStringLiteral("Card photos go here");
    case InsideEdits::Holds::audio: return QStringLiteral("Card audio goes here");
    case InsideEdits::Holds::downloads: return QStringLiteral("Downloads go here");
    case InsideEdits::Holds::empty: break;
    }
    return QStringLiteral("Empty");
}

QString chipTitle(InsideEdits::Chip chip) {
    switch (chip) {
    case InsideEdits::Chip::video: return QStringLiteral("Video");
    case InsideEdits::Chip::photo: return QStringLiteral("Photo");
    case InsideEdits::Chip::audio: return QStringLiteral("Audio");
    case InsideEdits::Chip::projectFiles: return QStringLiteral("Project files");
    case InsideEdits::Chip::exports: return QStringLiteral("Exports");
    case InsideEdits::Chip::assets: return QStringLiteral("Assets");
    case InsideEdits::Chip::emptyFolder: break;
    }
    return QStringLiteral("Empty folder");
}

QString cameraSwitch(bool on) {
    return on ? QStringLiteral("A folder for each camera, named") : QStringLiteral("A folder for each camera");
}
QString cameraSlot() { return QStringLiteral("Camera"); }
QString cameraWordPlaceholder() { return QStringLiteral("+ a word"); }
QString cameraWordName() { return QStringLiteral("Word after the camera name"); }
QString downloadsHelp() {
    return QStringLiteral("Sort downloads copies into this folder. It's made the first time you sort downloads into a "
                          "project.");
}
QString addInsideHelp() { return QStringLiteral("Add a folder inside"); }
QString moveUpHelp() { return QStringLiteral("Move up"); }
QString moveDownHelp() { return QStringLiteral("Move down"); }
QString removeHelp() { return QStringLiteral("Remove"); }

// A grey note is about audio only and returns before the video and photo flags are read. Any other
// tone relies on at least one of those flags, or the list of missing media would be empty. With
// both set the text says "video clips or photos" and asks for two folders; with photos alone it
// names just the photo label.
QString mediaNote(const InsideEdits::MediaNote& note) {
    if (note.tone == InsideEdits::MediaNote::Tone::grey)
        return QStringLiteral("No folder for audio: it goes straight into the project folder.");
    QStringList missing;
    if (note.video) missing << QStringLiteral("video clips");
    if (note.photos) missing << QStringLiteral("photos");
    QString fix;
    if (note.video && note.photos) {
        fix = QStringLiteral("set one folder to \u201C") + holdsLabel(InsideEdits::Holds::photo) +
              QStringLiteral("\u201D and one to \u201C") + holdsLabel(InsideEdits::Holds::video) + u'\u201D';
    } else {
        fix = QStringLiteral("set one to \u201C") +
              holdsLabel(note.photos ? InsideEdits::Holds::photo : InsideEdits::Holds::video) + u'\u201D';
    }
    return QStringLiteral("No folder for ") + missing.join(QStringLiteral(" or ")) +
           QStringLiteral(": they go straight into the project folder. To keep them in a folder, ") + fix + u'.';
}

// Names the folder that the template falls back on, so the user learns where downloads go without
// having to mark one.
QString noDownloadsNote(const FolderTemplate& t) {
    return QStringLiteral("No folder marked \u201C") + holdsLabel(InsideEdits::Holds::downloads) +
           QStringLiteral("\u201D: Sort downloads puts them in a folder called \u201C") + t.downloadsFolder() +
           QStringLiteral("\u201D in the project.");
}

QString previewHeading(const FolderSetup& f) {
    return QStringLiteral("Your next project ") + (f.isComputer ? QStringLiteral("in ") : QStringLiteral("on ")) + f.name;
}
QString previewSubtitle() {
    return QStringLiteral("As your ") + PlatformWords::fileManager + QStringLiteral(" will show it.");
}
QString previewSlotSample() { return QStringLiteral("Like this"); }
QString previewSlotMeaning() { return QStringLiteral("you type it in New project"); }
QString previewCardLead() { return QStringLiteral("Try a card with"); }
QString previewCardVideo() { return QStringLiteral("video"); }
QString previewCardPhotos() { return QStringLiteral("photos"); }
QString previewCardAudio() { return QStringLiteral("audio"); }
QString previewFooterLead() { return QStringLiteral("Next project goes to"); }
QString previewNoPath() { return QStringLiteral("\u2013"); }

QString pickAFolder() { return QStringLiteral("Pick a folder\u2026"); }
QString untitled() { return QStringLiteral("untitled"); }
QString placeFolderNote(const QString& drive, bool year) {
    return (year ? QStringLiteral("year \u00B7 on ") : QStringLiteral("on ")) + drive;
}
QString newPlaceNote(bool computer) {
    return computer ? QStringLiteral("made when needed") : QStringLiteral("new \u00B7 when you save");
}
QString yearNote() { return QStringLiteral("year"); }
// A label of "Couple" gives "Couple name"; without a label it is "Client name".
QString clientName(const FolderTemplate& t) {
    return t.clientLabel.value_or(QStringLiteral("Client")) + QStringLiteral(" name");
}
QString fixedNote() { return QStringLiteral("same every project"); }
QString projectNote() { return QStringLiteral("new"); }
// Photo gives "only if card has photos" when made is true and "not made: no photos" when it is
// false. Call it only for folders with a condition: always leaves the medium empty, and the
// sentence would stop short.
QString conditionNote(FolderTemplate::Folder::When when, bool made) {
    QString medium;
    switch (when) {
    case FolderTemplate::Folder::When::video: medium = QStringLiteral("video"); break;
    case FolderTemplate::Folder::When::photo: medium = QStringLiteral("photos"); break;
    case FolderTemplate::Folder::When::audio: medium = QStringLiteral("audio"); break;
    case FolderTemplate::Folder::When::always: break;
    }
    return (made ? QStringLiteral("only if card has ") : QStringLiteral("not made: no ")) + medium;
}
QString emptyNote() { return QStringLiteral("empty"); }
QString clipsNote() { return QStringLiteral("clips go here"); }
QString photosNote() { return QStringLiteral("photos go here"); }
QString audioNote() { return QStringLiteral("audio goes here"); }
QStringList sampleCameras() { return {QStringLiteral("A7 IV"), QStringLiteral("FX3")}; }

// ---- The place page ----

ScanBlock scanBlock(const FolderSetup& f, bool layoutFound, int64_t scansRunning) {
    // These set-ups show no scan block, even if a result exists or a scan is running.
    if (f.isComputer || f.fromSettings || f.learned) return ScanBlock::none;
    // Without a result, the block appears only while at least one scan runs; otherwise the page
    // stays without it.
    if (!f.result) return scansRunning >= 1 ? ScanBlock::scanning : ScanBlock::none;
    // A found layout wins over an unreadable result. After that, unreadable is tested before the
    // folder count, so a count of zero can't hide the message about permissions. A readable place
    // with no folders gets no block, as there was no pattern to look for.
    if (layoutFound) return ScanBlock::found;
    if (f.result->unreadable) return ScanBlock::unreadable;
    return f.result->folders >= 1 ? ScanBlock::noPattern : ScanBlock::none;
}

QString placeTitle(const FolderSetup& f) {
    if (f.isComputer) return QStringLiteral("Inside \u201C") + f.name + QStringLiteral("\u201D, where should new projects go?");
    return QStringLiteral("Where should new projects go on ") + f.name + u'?';
}

QString placeDetail(const FolderSetup& f) {
    if (f.isComputer)
        return QStringLiteral("Veskar doesn't look around your ") + PlatformWords::computer +
               QStringLiteral(", so there's nothing to pick here. It starts from Simple, and you can change any part of it.");
    return QStringLiteral("Pick a folder you already have, or make a new one.");
}

PlaceCard existingCard(const FolderSetup& f) {
    return {QStringLiteral("A folder already on ") + f.name,
            QStringLiteral("Like your Jobs or Clients folder. Open folders to go deeper.")};
}

// The two texts promise different moments: on this computer the folder is made when the first
// project needs it, on a drive as soon as the set-up is saved.
PlaceCard newFolderCard(const FolderSetup& f) {
    if (f.isComputer)
        return {QStringLiteral("In a folder of its own"),
                QStringLiteral("Veskar makes it inside ") + f.name + QStringLiteral(" when the first project needs it.")};
    return {QStringLiteral("A new folder"), QStringLiteral("Veskar makes it on ") + f.name + QStringLiteral(" when you save.")};
}

PlaceCard topCard(const FolderSetup& f) {
    if (f.isComputer)
        return {QStringLiteral("Straight inside \u201C") + f.name + QStringLiteral("\u201D"),
                f.name + QStringLiteral(" \u203A Client \u203A Project")};
    return {QStringLiteral("Straight on ") + f.name + QStringLiteral(", no folder"),
            QStringLiteral("Each client (or project) gets its own folder on the top of ") + f.name + u'.'};
}

QString foundLead(const FolderSetup& f) { return QStringLiteral("Veskar found how you organise ") + f.name + u'.'; }

QString foundCount(const FolderScan::Result& r) {
    return QStringLiteral("%1 of your %2 projects follow this.").arg(r.matching).arg(r.total());
}

QString scanningText(const FolderSetup& f) {
    return QStringLiteral("Looking at ") + f.name + QStringLiteral("'s folder names\u2026");
}

QString unreadableText(const FolderSetup& f) {
    return QStringLiteral("Veskar can't read ") + f.name +
           QStringLiteral("'s folders: your user account has no permission to see them. You can still make a new "
                          "folder below.");
}

QString noPatternText(const FolderSetup& f) {
    return QStringLiteral("Veskar couldn't spot one pattern across ") + f.name +
           QStringLiteral(". That's fine: just point to the folder your work lives in.");
}

QString sameLayoutLead(const QString& drive) {
    return QStringLiteral("Or use the same setup as ") + drive + u':';
}

// While a new folder or the top is chosen, the card falls back on the path last looked at, and on
// an empty list if there is none.
QStringList existingCardPath(const FolderSetup& f) {
    if (f.place.kind == FolderSetup::Place::Kind::existing) return f.place.path;
    return f.lookPath.value_or(QStringList());
}

// ---- The create-top-folder step ----

QString createTopUnplugged(const FolderSetup& f) {
    return QStringLiteral("Plug in ") + f.name + QStringLiteral(" to create the folder.");
}

// ---- The folder picker ----

QString rowCount(const SetupFolders::Entry& entry) {
    // Reserved is tested before the count, so a camera folder holding four folders says it can't
    // be used instead of "4 folders".
    if (entry.reserved) return QStringLiteral("camera folder \u00B7 can't use");
    if (entry.subfolders == 1) return QStringLiteral("1 folder");
    if (entry.subfolders > 1) return QStringLiteral("%1 folders").arg(entry.subfolders);
    return QStringLiteral("empty");
}

// Compares whole paths, so a folder of the same name elsewhere isn't marked. With Work and Jobs
// chosen, the row Jobs is picked while browsing Work but not at the top. The entry is appended to
// a copy, which leaves the browsed path unchanged.
bool rowPicked(const FolderSetup& f, const QString& entryName) {
    if (f.place.kind != FolderSetup::Place::Kind::existing || f.place.path.isEmpty()) return false;
    return f.place.path == QStringList(f.browse) << entryName;
}

// Rows already known stay on show after the drive is unplugged. Without rows, unplugged is tested
// before loading, because a missing list means loading only while the drive is there to be read. A
// list that is present but empty means the folder has nothing in it.
PickerList pickerList(const FolderSetup& f, bool plugged) {
    if (f.folders && !f.folders->empty()) return PickerList::rows;
    if (!plugged) return PickerList::unplugged;
    return f.folders ? PickerList::empty : PickerList::loading;
}

QString pickerMessage(const FolderSetup& f, PickerList list) {
    switch (list) {
    case PickerList::empty: return QStringLiteral("No folders in here.");
    case PickerList::unplugged: return QStringLiteral("Plug in ") + f.name + QStringLiteral(" to see its folders.");
    case PickerList::rows:
    case PickerList::loading: break;
    }
    return {};
}

// Returns a lead and a path as two strings. The path starts with the set-up's own name, so Work
// and Jobs on Disk read "Disk › Work › Jobs". An existing place with no path yet counts as no
// choice and gets the hint with an empty path.
PickerFooter pickerFooter(const FolderSetup& f) {
    if (f.place.kind == FolderSetup::Place::Kind::existing && !f.place.path.isEmpty())
        return {QStringLiteral("Projects go in "), (QStringList(f.name) << f.place.path).join(arrow)};
    return {QStringLiteral("Click a folder to choose it. Click \u203A to look inside."), {}};
}

// Searches from the top down and returns the first name that counts as a year, even if it isn't
// the last folder. With Work, 2030 and Jobs chosen, that is 2030.
std::optional<QString> yearToggleName(const FolderSetup& f) {
    if (f.place.kind != FolderSetup::Place::Kind::existing) return std::nullopt;
    for (const QString& name : f.place.path) {
        if (NewShoot::isYearName(name)) return name;
    }
    return std::nullopt;
}

QString yearToggleText(const QString& name) {
    return QStringLiteral("\u201C") + name + QStringLiteral("\u201D is a year: use each project's year");
}

// ---- The grouping page and the level editor ----

QString placeName(const FolderSetup& f, Date today) {
    // Cases that break out have no folder of their own to name, so the set-up's name stands for
    // the place. That includes an existing place whose path is still empty, where last() would
    // have nothing to return.
    switch (f.place.kind) {
    case FolderSetup::Place::Kind::existing:
        if (f.place.path.isEmpty()) break;
        // With year folders on, a chosen year stands for whichever year it is today: Work and
        // 2024, asked in 2026, gives "2026". Only the last folder is tested here, whereas
        // yearToggleName() looks at the whole path.
        if (f.yearFolders && NewShoot::isYearName(f.place.path.last())) return QString::number(yearOf(today));
        return f.place.path.last();
    // A new folder as it is made: without the spaces typed around its name.
    case FolderSetup::Place::Kind::newFolder: return f.placeLevels().front().name;
    case FolderSetup::Place::Kind::top: break;
    }
    return f.name;
}

QString clientWord(const FolderSetup& f) { return f.draft.clientLabel.value_or(QStringLiteral("Client")); }

QString groupingTitle(const QString& place) {
    return QStringLiteral("How should projects be grouped inside ") + place + u'?';
}

QString groupingDetail() { return QStringLiteral("Each example shows where your next project would go."); }

QString noLevelsText() { return QStringLiteral("No levels: projects go straight in."); }

QString customDetail(const QString& label) {
    return QStringLiteral("Add, remove and reorder levels, like a named \u201CEdits\u201D folder above every ") +
           label.toLower() + u'.';
}

// Custom grouping switches the cards off even if its levels happen to equal a card's.
bool groupingCardOn(const FolderSetup& f, const std::vector<FolderTemplate::Level>& levels) {
    return !f.customGrouping && f.grouping == levels;
}

// Only the chosen card can carry the badge, and only while the set-up matches what was found, so
// it goes away when another card is picked.
std::optional<QString> groupingBadge(const FolderSetup& f, const std::vector<FolderTemplate::Level>& levels,
                                     const QString& place) {
    if (!groupingCardOn(f, levels) || !f.matched) return std::nullopt;
    return QStringLiteral("matches ") + place;
}

std::optional<SummaryNote> summaryNote(const FolderSetup& f, const QString& place) {
    // A look describes one folder only. Its path must equal the chosen one, or the note would tell
    // of a folder that was chosen earlier.
    if (f.place.kind != FolderSetup::Place::Kind::existing || !f.lookPath || *f.lookPath != f.place.path || !f.look)
        return std::nullopt;
    const SetupFolders::Look& look = *f.look;
    using Kind = SetupFolders::Look::Kind;
    // An empty folder and one without a pattern return here, before ownWay and matched are read,
    // because neither has anything to match and so neither makes an offer.
    switch (look.kind) {
    case Kind::empty:
        return SummaryNote{SummaryNote::Tone::grey, place + QStringLiteral(" is empty, so it'll look however you choose."),
                           SummaryNote::Offer::none};
    case Kind::noPattern:
        // arg() applies to the last literal alone, not to the joined text, so a percent sign in
        // the place's name is left as it is.
        return SummaryNote{SummaryNote::Tone::grey,
                           QStringLiteral("Veskar couldn't spot a pattern inside ") + place +
                               QStringLiteral(". Choose how you'd like new projects grouped: the %1 %2 already there "
                                              "stay exactly as they are.")
                                   .arg(look.folders)
                                   .arg(look.folders == 1 ? QStringLiteral("folder") : QStringLiteral("folders")),
                           SummaryNote::Offer::none};
    case Kind::clients:
    case Kind::years: break;
    }
    // Only a look with clients or years gets this far, so there is a pattern to go back to and the
    // offer to match instead makes sense.
    if (f.ownWay)
        return SummaryNote{SummaryNote::Tone::grey,
                           QStringLiteral("Set up your own way. What's already in ") + place +
                               QStringLiteral(" stays as it is."),
                           SummaryNote::Offer::matchInstead};
    const QString examples = look.examples.join(QStringLiteral(", "));
    // matched decides the opening, the ending, the tone and the offer together. Matched gives
    // "Matching Jobs.", a green note and the offer to go one's own way; unmatched gives "Veskar
    // looked inside Jobs.", a question, a blue note and both offers. Change them together, or the
    // question and its buttons would no longer agree.
    QString text = f.matched ? QStringLiteral("Matching ") + place + QStringLiteral(". ")
                             : QStringLiteral("Veskar looked inside ") + place + QStringLiteral(". ");
    if (look.kind == Kind::years) {
        text += QStringLiteral("It holds year folders (") + examples +
                QStringLiteral("). New projects can go in each year's folder, by client.");
    } else {
        text += QStringLiteral("It has %1 client folders (").arg(look.folders) + examples +
                QStringLiteral("\u2026) with projects inside named like \u201C") + look.sample.value_or(QString()) +
                QStringLiteral("\u201D.");
    }
    text += f.matched ? QStringLiteral(" You can still change anything.") : QStringLiteral(" Set up new projects the same way?");
    return SummaryNote{f.matched ? SummaryNote::Tone::green : SummaryNote::Tone::blue, text,
                       f.matched ? SummaryNote::Offer::ownOnly : SummaryNote::Offer::matchOrOwn};
}

QString matchInsteadTitle(const QString& place) { return QStringLiteral("Match ") + place + QStringLiteral(" instead"); }

std::optional<QString> yearNote(const FolderSetup& f, int year) {
    using Kind = FolderTemplate::Level::Kind;
    // A year level counts only if it comes before any client level. Year then client applies;
    // client then year doesn't, since those year folders sit inside each client's folder and not
    // in one shared place.
    bool applies = false;
    for (const FolderTemplate::Level& level : f.draft.levels) {
        if (level.kind == Kind::client) break;
        if (level.kind == Kind::year) {
            applies = true;
            break;
        }
    }
    if (!applies) return std::nullopt;
    // Empty parts are dropped, so an empty path or stray slashes leave no pieces, and the sentence
    // then names the drive or folder itself. A kept path of "Work/Jobs" gives "inside Jobs".
    const QStringList pieces = f.draft.kept(year).split(u'/', Qt::SkipEmptyParts);
    if (!pieces.isEmpty())
        return QStringLiteral("Each new year, Veskar makes the year folder inside ") + pieces.last() +
               QStringLiteral(" for you.");
    return QStringLiteral("Each new year, Veskar makes the year folder ") +
           (f.isComputer ? QStringLiteral("inside ") : QStringLiteral("on ")) + f.name + QStringLiteral(" for you.");
}

// Warns about folders made directly at the top level and says nothing if neither clients nor
// projects land there. The word follows the chosen label, so "Couple" gives "Each new couple gets
// a folder".
std::optional<QString> topNote(const FolderSetup& f) {
    QString word;
    if (f.draft.clientsAtTop()) {
        word = clientWord(f).toLower();
    } else if (f.draft.shootsAtTop()) {
        word = QStringLiteral("project");
    } else {
        return std::nullopt;
    }
    return QStringLiteral("Each new ") + word + QStringLiteral(" gets a folder straight ") +
           (f.isComputer ? QStringLiteral("inside ") : QStringLiteral("on the top of ")) + f.name +
           QStringLiteral(". Veskar makes nothing else there.");
}

// Built on the first call and shared from then on, so the returned reference stays valid.
// wordChips() returns positions in this list, so reordering it changes what those numbers mean.
const QStringList& clientWords() {
    static const QStringList words{QStringLiteral("Client"), QStringLiteral("Couple"), QStringLiteral("Brand"),
                                   QStringLiteral("Job")};
    return words;
}

// "Brand" gives position 2 and false; "Artist" gives no position and true. The comparison is
// case-sensitive, so "brand" counts as a word of the user's own.
WordChips wordChips(const QString& label) {
    const qsizetype offered = clientWords().indexOf(label);
    if (offered >= 0) return {offered, false};
    return {std::nullopt, true};
}

// Blank input becomes no value instead of an empty string. An empty string held as the label would
// stop clientWord() from falling back to "Client".
std::optional<QString> storedClientWord(const QString& typed) {
    const QString word = ModelRecords::trimSpacesAndTabs(typed);
    if (word.isEmpty()) return std::nullopt;
    return word;
}

QString otherWord(const QString& typed) { return typed.isEmpty() ? QStringLiteral("Artist") : typed; }

QString clientWordLine(const QString& label) {
    return QStringLiteral("New project asks for the ") + label.toLower() +
           QStringLiteral("'s name each time, and makes their folder if it's new.");
}

// ---- The name page ----

QString nameTitle() { return QStringLiteral("What should each project folder be called?"); }

QString nameDetail() { return QStringLiteral("This is the folder New project makes for every project."); }

// A folder name needs the date, the project name or both, so the last one left in can't be
// switched off. With the date in and the name out, the date switch is disabled and the name switch
// enabled. With both out, both stay enabled and pickOne is set, so either can be turned on again.
NameControls nameControls(const FolderTemplate& t) {
    NameControls c;
    c.dateIn = t.usesDate();
    c.nameIn = t.shootName;
    c.dateEnabled = !(c.dateIn && !c.nameIn);
    c.menuEnabled = c.dateIn;
    c.nameEnabled = !(c.nameIn && !c.dateIn);
    c.bothIn = c.dateIn && c.nameIn;
    c.nameFirst = t.nameFirst == true;
    const QString between = t.between();
    // The numbers follow the order of betweenChoices(): 0 space, 1 dash, 2 underscore. Any other
    // separator shows as a space. Keep the two in step when a choice is added.
    c.between = between == QStringLiteral(" - ") ? 1 : between == QStringLiteral("_") ? 2 : 0;
    c.withoutDateNote = !c.dateIn;
    c.pickOne = !c.dateIn && !c.nameIn;
    return c;
}

// Each pair holds the name shown to the user and then the text put between date and name. The dash
// brings its own spaces, and nameControls() compares it with them.
const std::vector<std::pair<QString, QString>>& betweenChoices() {
    static const std::vector<std::pair<QString, QString>> choices{
        {QStringLiteral("Space"), QStringLiteral(" ")},
        {QStringLiteral("Dash"), QStringLiteral(" - ")},
        {QStringLiteral("Underscore"), QStringLiteral("_")},
    };
    return choices;
}

QString withoutDateNote() {
    return QStringLiteral("Without the date, Veskar remembers each project's day itself, so it can still suggest the "
                          "right project for the next card from that day.");
}

std::optional<QString> matchedNote(const FolderSetup& f) {
    // The check for an empty path also protects last() below, which needs at least one folder in
    // the list.
    if (!f.matched || f.place.kind != FolderSetup::Place::Kind::existing || f.place.path.isEmpty()) return std::nullopt;
    return QStringLiteral("Set to match your projects in ") + f.place.path.last() + u'.';
}

}  // namespace WizardTexts
