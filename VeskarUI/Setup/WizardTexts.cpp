#include "VeskarUI/Setup/WizardTexts.h"

#include "Common/PlatformWords.h"

#include <QDateTime>

namespace WizardTexts {

namespace {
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
    return QStringLiteral("Step %1 of %2, %3, %4")
        .arg(number)
        .arg(FolderSetup::pages.size())
        .arg(FolderSetup::title(page), state);
}

LeadingButton leadingButton(const FolderSetup& f) {
    if (f.page != Page::place) return LeadingButton::back;
    return f.fromSettings ? LeadingButton::cancel : LeadingButton::none;
}

QString trailingTitle(const FolderSetup& f) {
    if (f.page != Page::review) return QStringLiteral("Continue");
    return f.fromSettings ? QStringLiteral("Save setup") : QStringLiteral("Save");
}

int yearOf(Date when) { return when.toQDateTime().toLocalTime().date().year(); }

QString summaryThisYear(const FolderTemplate& t, int year) {
    QStringList parts = t.summary().split(arrow);
    for (qsizetype i = 0; i < parts.size() && i < static_cast<qsizetype>(t.levels.size()); ++i) {
        if (t.levels[static_cast<size_t>(i)].kind == FolderTemplate::Level::Kind::year) parts[i] = QString::number(year);
    }
    return parts.join(arrow);
}

QString cameraSentence(const FolderTemplate& t) {
    const bool clips = t.camerasPath().has_value();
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
QString clientName(const FolderTemplate& t) {
    return t.clientLabel.value_or(QStringLiteral("Client")) + QStringLiteral(" name");
}
QString fixedNote() { return QStringLiteral("same every project"); }
QString projectNote() { return QStringLiteral("new"); }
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

QString pageNotBuilt(Page page) {
    return QStringLiteral("This page isn't built yet: Veskar keeps what the layout already says about \u201C") +
           FolderSetup::title(page) + QStringLiteral("\u201D. Continue goes on.");
}

}  // namespace WizardTexts
