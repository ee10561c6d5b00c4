/*
 * Assembles card check results by hand and offers a named map of them to the wording tests. A Card
 * starts as a plugged-in target with no files; chained calls add files or change the situation,
 * and done() returns a finished copy with its groups worked out from the files. The names in
 * states() are the keys by which the tests look up their expected words, so renaming or adding a
 * state means changing those tables too.
 */
#pragma once
#include "VeskarCore/Media/Check1Result.h"

#include <QDateTime>
#include <map>
#include <string>
#include <tuple>

// Card check results in every state the card's words tell apart, for the wording
// tests: a card "Card A" checked against a target, built file by file.
namespace CardStates {

// When the unplugged target was last seen: Friday 3 May 2024, midday local time.
inline Date seen() { return Date::fromQDateTime(QDateTime(QDate(2024, 5, 3), QTime(12, 0), Qt::LocalTime)); }
// Ends in a slash because clip() appends the file name directly.
inline const QString kAcme = "2024/Client work/Acme/2024-05-03 Launch/Footage/FX3/";

// One value per file, so a file is either being checked or waiting for its drive, and not both.
enum class Flag { none, checking, waits };

// A check result for the card "Card A", built file by file; groups follow from the
// files (one per day, kind and camera, red when a member is red).
struct Card {
    Check1Result r;
    // Seconds handed to Date::fromReference. add() moves it on by a minute per file, so files
    // count as shot in the order they were added, whatever day they are given.
    double clock = 736'000'000;

    // The target's name doubles as the single working drive name until waiting() replaces the
    // list.
    explicit Card(const QString& target = "Working") {
        r.card = "Card A";
        r.cardUUID = "CARD-UUID";
        r.target = target;
        r.targetUUID = "TARGET-UUID";
        r.targetPluggedIn = true;
        r.workingNames = {target};
    }
    // The day is taken as given and is not derived from the capture time, so the two can disagree.
    // Without matches a green file has no known folder on the target.
    Card& add(const QString& path, const QString& camera, const QString& day, MediaKind kind, Status status,
              const QStringList& matches = {}, Flag flag = Flag::none) {
        Check1Result::File f;
        f.path = path;
        f.size = 1000;
        // The clock moves before it is read, so the first file already lies 60 seconds after the
        // starting value.
        f.capture = Date::fromReference(clock += 60);
        f.camera = camera;
        f.day = day;
        f.kind = kind;
        f.status = status;
        f.matches = matches;
        f.checking = flag == Flag::checking;
        f.waitsForDrive = flag == Flag::waits;
        r.files.push_back(f);
        return *this;
    }
    // A green clip gets a matching path below kAcme, which lets the texts say "in Acme". A red one
    // gets no match, even when its flag says it looks copied.
    Card& clip(const QString& name, Status status, Flag flag = Flag::none, const QString& day = "2024-05-04") {
        return add("CLIP/" + name, "FX3", day, MediaKind::video, status,
                   status == Status::green ? QStringList{kAcme + name} : QStringList{}, flag);
    }
    // Photos are one day earlier than the default for clips, so a state mixing both spans 3 May
    // and 4 May. A photo has no matching path, whatever its status.
    Card& photo(const QString& name, Status status, Flag flag = Flag::none) {
        return add("DCIM/100/" + name, "A7S III", "2024-05-03", MediaKind::photo, status, {}, flag);
    }
    // Replaces the list of other drives, so calling it without names clears any set before. The
    // target counts as unplugged from here on.
    Card& memory(const QStringList& others = {}) {
        r.targetPluggedIn = false;
        r.others = others;
        r.fromMemory = seen();
        return *this;
    }
    // Overwrites the working drive names as well. Pass an empty list for the state in which no
    // working drive has been set up.
    Card& waiting(Check1Result::Waiting w, const QStringList& workingNames = {"Working"}) {
        r.waiting = w;
        r.workingNames = workingNames;
        return *this;
    }
    // Copies the target's name, so the computer folder's name has to be given to the constructor,
    // as in Card("Home Footage").
    Card& onlyOnComputer() {
        r.computerNames = {r.target};
        r.onlyOnComputer = true;
        return *this;
    }
    // Leaves the builder untouched and starts from no groups, so it can be called again after more
    // files were added or removed.
    Check1Result done() const {
        Check1Result result = r;
        std::map<std::tuple<QString, QString, QString>, Check1Result::Group> groups;
        for (const auto& f : result.files) {
            // The first file of a day, kind and camera creates its group here. The map keeps the
            // keys sorted, so groups come out by day first and not in the order the files were
            // added.
            auto& g = groups[{f.day, MediaKinds::text(f.kind), f.camera}];
            g.camera = f.camera;
            g.day = f.day;
            g.kind = f.kind;
            g.files << f.path;
            ++g.total;
            if (f.status == Status::red) ++g.red;
            // Worked out anew after each file. A single red file turns the group red and later
            // green ones do not turn it back.
            g.status = g.red > 0 ? Status::red : Status::green;
        }
        for (auto& [key, g] : groups) result.groups.push_back(g);
        return result;
    }
};


using W = Check1Result::Waiting;

// Every state the card's words tell apart, by name.
inline std::map<std::string, Check1Result> states() {
    std::map<std::string, Check1Result> s;
    s["empty"] = Card().done();
    s["reading, no files"] = Card().waiting(W::reading).done();
    s["reading"] = Card().clip("C0001.MP4", Status::red).clip("C0002.MP4", Status::red).waiting(W::reading).done();
    // The empty list matters: the default would name Working as a drive that has been set up.
    s["no working drive"] = Card().clip("C0001.MP4", Status::red).waiting(W::noWorkingDrive, {}).done();
    s["working drive unplugged"] = Card().clip("C0001.MP4", Status::red).waiting(W::workingDrive).done();
    s["two working drives unplugged"] =
        Card().clip("C0001.MP4", Status::red).waiting(W::workingDrive, {"Working", "Studio"}).done();
    s["computer folder missing"] =
        Card("Home Footage").clip("C0001.MP4", Status::red).waiting(W::computerFolderMissing, {"Home Footage"}).done();
    s["safe"] = Card().clip("C0001.MP4", Status::green).clip("C0002.MP4", Status::green).done();
    // Uses add() rather than clip() so that the green file has no matching path. The words then
    // name the drive without a folder.
    s["safe, one file"] = Card().add("A.MP4", "FX3", "2024-05-04", MediaKind::video, Status::green).done();
    s["only on computer"] =
        Card("Home Footage").clip("C0001.MP4", Status::green).clip("C0002.MP4", Status::green).onlyOnComputer().done();
    s["from memory, all green"] = Card().clip("C0001.MP4", Status::green).clip("C0002.MP4", Status::green).memory().done();
    s["from memory, one red"] = Card()
                                    .clip("C0001.MP4", Status::red)
                                    .clip("C0002.MP4", Status::green)
                                    .clip("C0003.MP4", Status::green)
                                    .memory({"Travel SSD"})
                                    .done();
    s["from memory, red waiting for the drive"] = Card()
                                                      .clip("C0001.MP4", Status::red, Flag::waits)
                                                      .clip("C0002.MP4", Status::red, Flag::waits)
                                                      .memory()
                                                      .done();
    s["from memory, only checking"] =
        Card().clip("C0001.MP4", Status::red, Flag::checking).clip("C0002.MP4", Status::green).memory().done();
    s["checking one"] = Card()
                            .clip("C0001.MP4", Status::red, Flag::checking)
                            .clip("C0002.MP4", Status::green)
                            .clip("C0003.MP4", Status::green)
                            .done();
    s["checking all"] =
        Card().clip("C0001.MP4", Status::red, Flag::checking).clip("C0002.MP4", Status::red, Flag::checking).done();
    s["to copy"] = Card()
                       .photo("A001.ARW", Status::red)
                       .photo("A001.JPG", Status::red)
                       .photo("A002.ARW", Status::red)
                       .clip("C0001.MP4", Status::red)
                       .clip("C0002.MP4", Status::green)
                       .clip("C0003.MP4", Status::green)
                       .done();
    // The three red files differ on purpose: one waits for its drive, one is being checked and one
    // is simply not copied.
    s["to copy, some checking or waiting"] = Card()
                                                 .photo("A001.ARW", Status::red, Flag::waits)
                                                 .clip("C0001.MP4", Status::red, Flag::checking)
                                                 .clip("C0002.MP4", Status::red)
                                                 .clip("C0003.MP4", Status::green)
                                                 .done();
    s["one red clip"] = Card().clip("C0001.MP4", Status::red).done();
    s["red photo, green clip without copies here"] =
        Card()
            .photo("A001.ARW", Status::red)
            .add("CLIP/C0009.MP4", "FX3", "2024-05-04", MediaKind::video, Status::green)
            .done();
    return s;
}

}  // namespace CardStates
