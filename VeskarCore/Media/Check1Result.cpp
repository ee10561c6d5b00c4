/*
 * Turns the verdict of a card check into sentences, JSON and summary answers. Enum tables give
 * each status, waiting reason and note kind its stored word, while `noteForms` both builds a
 * note's sentence and recognises it again, so that notes stored without a kind can still be
 * sorted. The summaries are worked out from the files' status and flags on each call, never
 * cached. The field lists near the end tie JSON keys to members, for a result and the groups and
 * files nested in it.
 */
#include "VeskarCore/Media/Check1Result.h"

#include "Common/EnumText.h"
#include "Common/JsonRecord.h"
#include "Common/PlatformWords.h"

#include <algorithm>

namespace {

constexpr auto statuses = enumTexts<Status>("status", {
    {Status::green, u"green"},
    {Status::red, u"red"},
    {Status::grey, u"grey"},
});
// The build stops here when this table and the header's `allCases` differ, so a new status has to
// be entered in both.
static_assert(statuses.cases() == Statuses::allCases);

using Waiting = Check1Result::Waiting;
// These words go into the JSON of `waiting`. "macFolderMissing" differs from its enumerator;
// renaming it to match would leave JSON written earlier without a fitting case.
constexpr auto waitings = enumTexts<Waiting>("waiting", {
    {Waiting::reading, u"reading"},
    {Waiting::workingDrive, u"workingDrive"},
    {Waiting::noWorkingDrive, u"noWorkingDrive"},
    {Waiting::computerFolderMissing, u"macFolderMissing"},
});
static_assert(waitings.cases() == Check1Waitings::allCases);

using NoteKind = Check1Result::NoteKind;
// A new kind needs a row here for its JSON word and one in `noteForms` for its sentence. `unknown`
// has only the word.
constexpr auto noteKinds = enumTexts<NoteKind>("note kind", {
    {NoteKind::onOtherDrive, u"onOtherDrive"},
    {NoteKind::unreadableFolder, u"unreadableFolder"},
    {NoteKind::unreadableFile, u"unreadableFile"},
    {NoteKind::nameNotText, u"nameNotText"},
    {NoteKind::unreadableCopy, u"unreadableCopy"},
    {NoteKind::checking, u"checking"},
    {NoteKind::waitsForDrive, u"waitsForDrive"},
    {NoteKind::changedSince, u"changedSince"},
    {NoteKind::sameNameDifferentFile, u"sameNameDifferentFile"},
    {NoteKind::unknownType, u"unknownType"},
    {NoteKind::unknown, u"unknown"},
});

// Each note's sentence: what comes before the drive names and what after.
struct NoteForm {
    NoteKind kind;
    QStringView before;
    QStringView after;
};

// Notes that name no drive: the sentence is all in `before`.
bool whole(NoteKind kind) { return kind == NoteKind::checking || kind == NoteKind::nameNotText; }
// `kindOf` matches stored sentences against these texts, so rewording one turns older notes
// without a kind into `unknown`. An empty `after` doesn't make a form whole: `onOtherDrive` still
// ends with the names.
constexpr NoteForm noteForms[] = {
    {NoteKind::onOtherDrive, u"On ", u""},
    {NoteKind::unreadableFolder, u"Couldn't read this folder on ", u": what's in it can't be checked or copied"},
    {NoteKind::unreadableFile, u"Couldn't read this file on ", u""},
    {NoteKind::nameNotText, u"This file's name can't be read as text, so Veskar can't copy it. Rename it on a computer "
                            u"and check again.", u""},
    {NoteKind::unreadableCopy, u"Looks copied, but Veskar couldn't read the copy on ", u" to check it"},
    {NoteKind::checking, u"Looks copied \u2014 checking fingerprints", u""},
    {NoteKind::waitsForDrive, u"Looks copied, not confirmed \u2014 plug in ", u" to check"},
    {NoteKind::changedSince, u"Was on ", u", but changed or removed there since it was checked"},
    {NoteKind::sameNameDifferentFile, u"Same name on ", u", but a different file"},
    {NoteKind::unknownType, u"Not on ", u" \u00b7 Veskar doesn't know this type of file, so it counts it to be safe"},
};

}  // namespace

namespace Statuses {
QString text(Status s) { return statuses.text(s); }
std::optional<Status> fromText(const QString& t) { return statuses.fromText(t); }
}  // namespace Statuses

void to_json(Json& j, Status s) { j = statuses.toJson(s); }
void from_json(const Json& j, Status& s) { s = statuses.fromJson(j); }

namespace Check1Waitings {
QString text(Waiting w) { return waitings.text(w); }
std::optional<Waiting> fromText(const QString& t) { return waitings.fromText(t); }
}  // namespace Check1Waitings

namespace Check1Notes {
QString text(NoteKind k) { return noteKinds.text(k); }
std::optional<NoteKind> fromText(const QString& t) { return noteKinds.fromText(t); }

// A kind without a form, such as `unknown`, gives a null string. Where `whole` holds, `names` is
// ignored.
QString sentence(NoteKind kind, const QString& names) {
    for (const NoteForm& form : noteForms) {
        if (form.kind != kind) continue;
        if (whole(kind)) return form.before.toString();
        return form.before.toString() + names + form.after.toString();
    }
    return {};
}

NoteKind kindOf(const QString& sentence) {
    for (const NoteForm& form : noteForms) {
        // Being strictly longer than both parts leaves at least one character for the names and
        // keeps start and end from overlapping. "On B" has 4 characters against 3 + 0 and fits
        // `onOtherDrive`; "On " has only 3 and ends as `unknown`.
        const bool matches = whole(form.kind)
                                 ? sentence == form.before
                                 : sentence.size() > form.before.size() + form.after.size() &&
                                       sentence.startsWith(form.before) && sentence.endsWith(form.after);
        if (matches) return form.kind;
    }
    return NoteKind::unknown;
}

// Writes both fields because `kindOfNote` trusts `noteKind` before the sentence: a note changed
// alone would go on reporting its former kind. Status and flags are left to the caller.
void set(Check1Result::File& file, NoteKind kind, const QString& names) {
    file.note = sentence(kind, names);
    file.noteKind = kind;
}
}  // namespace Check1Notes

void to_json(Json& j, NoteKind k) { j = noteKinds.toJson(k); }
void from_json(const Json& j, NoteKind& k) { k = noteKinds.fromJson(j); }

void to_json(Json& j, Waiting w) { j = waitings.toJson(w); }
void from_json(const Json& j, Waiting& w) { w = waitings.fromJson(j); }

std::optional<Check1Result::NoteKind> Check1Result::File::kindOfNote() const {
    if (!note) return std::nullopt;
    if (noteKind) return noteKind;
    return Check1Notes::kindOf(*note);
}

int Check1Result::redCount() const {
    return static_cast<int>(std::count_if(files.begin(), files.end(), [](const File& f) { return f.status == Status::red; }));
}

// The flag counts only on a red file, so this can't exceed `redCount`, which `onlyChecking` relies
// on.
int Check1Result::checkingCount() const {
    return static_cast<int>(
        std::count_if(files.begin(), files.end(), [](const File& f) { return f.status == Status::red && f.checking; }));
}

int Check1Result::waitsForDriveCount() const {
    return static_cast<int>(std::count_if(files.begin(), files.end(),
                                          [](const File& f) { return f.status == Status::red && f.waitsForDrive; }));
}

// With 3 red files, 3 being checked pass and 2 don't. Asking for more than zero keeps a card
// without red files from passing because 0 equals 0.
bool Check1Result::onlyChecking() const {
    const int checking = checkingCount();
    return checking > 0 && checking == redCount();
}

// A preview fails, and so does a result without files, for which `all_of` alone would answer true.
// One grey file is enough to fail.
bool Check1Result::allGreen() const {
    return !waiting && !files.empty() &&
           std::all_of(files.begin(), files.end(), [](const File& f) { return f.status == Status::green; });
}

// `safeToFormat` in the header rests on this, so dropping a condition here widens what it accepts.
bool Check1Result::copiedAndChecked() const { return allGreen() && !fromMemory && targetPluggedIn; }

QString Check1Result::onWhat() const {
    QStringList names;
    // `target` goes in even when empty, so `front` and `takeLast` below have an entry to take.
    names << target << others;
    for (QString& n : names) {
        if (computerNames.contains(n)) n = QStringLiteral("your ") + PlatformWords::computer;
    }
    if (names.size() == 1) return names.front();
    // The last name is held back to follow "or": A, B and C give "A, B or C", and A and B give "A
    // or B".
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QStringList Check1Result::onlyInComputerFolders(const QSet<QString>& names, bool targetIsComputer) const {
    QStringList out;
    for (const File& f : files) {
        if (!targetIsComputer && !f.matches.isEmpty()) continue;
        // One place outside `names` leaves the file out: if only X is named, copies on X pass,
        // copies on X and B don't. An empty `elsewhere` passes, which is how a file held by a
        // computer target alone gets listed.
        const bool allComputer = std::all_of(f.elsewhere.begin(), f.elsewhere.end(),
                                        [&](const QString& n) { return names.contains(n); });
        if (allComputer) out << f.path;
    }
    return out;
}

namespace {

using JsonRecord::field;
using File = Check1Result::File;
using Group = Check1Result::Group;

// A member added to `File` must be entered here too, or it is lost from the JSON while the
// defaulted `==` still compares it.
constexpr auto fileFields = JsonRecord::fields(
    field("path", &File::path), field("size", &File::size), field("capture", &File::capture),
    field("camera", &File::camera), field("day", &File::day), field("kind", &File::kind),
    field("status", &File::status), field("note", &File::note), field("matches", &File::matches),
    field("likely", &File::likely), field("elsewhere", &File::elsewhere), field("checking", &File::checking),
    field("waitsForDrive", &File::waitsForDrive), field("noteKind", &File::noteKind), field("hash", &File::hash));

constexpr auto groupFields = JsonRecord::fields(
    field("camera", &Group::camera), field("day", &Group::day), field("kind", &Group::kind),
    field("status", &Group::status), field("total", &Group::total), field("red", &Group::red),
    field("suggest", &Group::suggest), field("suggestWhy", &Group::suggestWhy), field("files", &Group::files));

// The stored form keeps its first keys: "macNames" holds the names of the folders
// on this computer, "onlyOnMac" whether a file's only copy is on this computer.
constexpr auto resultFields = JsonRecord::fields(
    field("card", &Check1Result::card), field("cardOpening", &Check1Result::cardOpening),
    field("cardUUID", &Check1Result::cardUUID),
    field("target", &Check1Result::target), field("targetUUID", &Check1Result::targetUUID),
    field("targetPluggedIn", &Check1Result::targetPluggedIn), field("others", &Check1Result::others),
    field("workingNames", &Check1Result::workingNames), field("files", &Check1Result::files),
    field("groups", &Check1Result::groups), field("waiting", &Check1Result::waiting),
    field("macNames", &Check1Result::computerNames), field("onlyOnMac", &Check1Result::onlyOnComputer),
    field("fromMemory", &Check1Result::fromMemory));

}  // namespace

void to_json(Json& j, const File& f) { JsonRecord::write(j, f, fileFields); }
// The whole record is read before it is assigned, so `f` keeps its old value when reading throws.
void from_json(const Json& j, File& f) { f = JsonRecord::read<File>(j, fileFields); }
void to_json(Json& j, const Group& g) { JsonRecord::write(j, g, groupFields); }
void from_json(const Json& j, Group& g) { g = JsonRecord::read<Group>(j, groupFields); }
void to_json(Json& j, const Check1Result& r) { JsonRecord::write(j, r, resultFields); }
void from_json(const Json& j, Check1Result& r) { r = JsonRecord::read<Check1Result>(j, resultFields); }
