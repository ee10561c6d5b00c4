/*
 * Exercises a card check's result as data: how files, groups and the whole result turn into JSON
 * and back, and what the result answers about itself. Small builders make a file or a finished
 * result, and a test then alters one thing and reads the outcome. The JSON tests pin key names,
 * key order, exact values and which keys may be absent, because a stored result has to read back
 * equal to the one written. The remaining tests cover answers computed from the fields, above all
 * whether a card is safe to format, which depends on several fields agreeing.
 */
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarCore/Checks/CheckError.h"

#include <gtest/gtest.h>

namespace {

// A green file without a note, so its JSON has neither a note nor a noteKind key. The tests below
// count on that when they compare key lists and sizes.
Check1Result::File sampleFile() {
    Check1Result::File f;
    f.path = "PRIVATE/M4ROOT/CLIP/C0001.MP4";
    f.size = 9007199254740993LL;  // 2^53 + 1: lost if it ever passes through a double
    // The quarter second has an exact binary form, so the comparison after a round trip can't fail
    // through rounding in the test's own number.
    f.capture = Date::fromReference(735'000'000.25);
    f.camera = "FX3";
    f.day = "2024-04-17";
    f.kind = MediaKind::video;
    f.status = Status::green;
    f.matches = {"Clients/A/C0001.MP4"};
    f.elsewhere = {"Backup 1"};
    return f;
}

}  // namespace

// The expected key order isn't alphabetical (path, size, capture), so Json has to keep keys in the
// order they were inserted. A sorted JSON type would fail here.
TEST(Check1ResultRecords, FileEncodesInFieldOrderAndRoundTripsExactly) {
    const Check1Result::File f = sampleFile();
    const Json j = f;
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // Flags that are false and lists that are empty are still written: likely, checking and
    // waitsForDrive were left untouched in the sample and yet appear. Only note and noteKind are
    // left out when they hold nothing.
    EXPECT_EQ(keys, (std::vector<std::string>{"path", "size", "capture", "camera", "day", "kind", "status", "matches",
                                              "likely", "elsewhere", "checking", "waitsForDrive"}));
    // Passed through a double, this number would come back as 9007199254740992, one less, so the
    // size has to stay an integer the whole way.
    EXPECT_EQ(j.at("size").get<int64_t>(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(j.at("capture").get<double>(), 735'000'000.25);  // seconds since 2001
    EXPECT_EQ(j.at("kind"), "video");
    EXPECT_EQ(j.at("status"), "green");
    // Going through dump and parse tests the text form as well, where a number could lose digits
    // that the Json object in memory still holds.
    EXPECT_EQ(Json::parse(j.dump()).get<Check1Result::File>(), f);

    // The note is set directly and gets no kind, so the file must also come back without one:
    // reading doesn't fill in noteKind.
    Check1Result::File withNote = f;
    withNote.note = "Looks copied";
    withNote.checking = true;
    EXPECT_EQ(Json::parse(Json(withNote).dump()).get<Check1Result::File>(), withNote);
}

// Every bad object is a copy of a good one with a single change, so a throw can only come from
// that change.
TEST(Check1ResultRecords, FileDecodingRefusesMissingOrMistypedFields) {
    const Json good = sampleFile();
    struct Case { const char* what; Json json; };
    std::vector<Case> bad;
    // These are the required keys. note and noteKind aren't among them, since the sample lacks
    // both and still decodes; further down they are tested only with wrong values.
    for (const char* key : {"path", "size", "capture", "camera", "day", "kind", "status", "matches", "likely",
                            "elsewhere", "checking", "waitsForDrive"}) {
        Json j = good;
        j.erase(key);
        bad.push_back({key, j});
    }
    auto with = [&](const char* key, Json v) { Json j = good; j[key] = std::move(v); return j; };
    // nlohmann's own conversion to an integer would quietly turn 1.5 into 1, so the decoder has to
    // look at the number's type before taking it.
    bad.push_back({"size as a fraction", with("size", 1.5)});
    bad.push_back({"size as text", with("size", "12")});
    bad.push_back({"unknown status", with("status", "amber")});
    bad.push_back({"status in capitals", with("status", "Green")});
    bad.push_back({"unknown kind", with("kind", "movie")});
    bad.push_back({"checking as a number", with("checking", 1)});
    bad.push_back({"matches holding a number", with("matches", Json::array({1}))});
    bad.push_back({"note as a number", with("note", 3)});
    bad.push_back({"capture as text", with("capture", "2024-01-01")});
    bad.push_back({"unknown note kind", with("noteKind", "lost")});
    bad.push_back({"note kind in capitals", with("noteKind", "Checking")});
    bad.push_back({"note kind as a number", with("noteKind", 4)});
    // The library's errors for a missing key and for a wrong type both derive from this exception
    // class, so one expectation covers all the cases.
    for (const Case& c : bad) EXPECT_THROW(c.json.get<Check1Result::File>(), nlohmann::json::exception) << c.what;

    // A key the decoder doesn't know is skipped and leaves no trace in the file, so a result with
    // added keys can still be read.
    Json extra = good;
    extra["later"] = "ignored";
    EXPECT_EQ(extra.get<Check1Result::File>(), sampleFile());
}

TEST(Check1ResultRecords, NoteKindIsOneOptionalKeyAndOlderNotesTakeItFromTheSentence) {
    using K = Check1Result::NoteKind;
    Check1Result::File f = sampleFile();
    f.status = Status::red;
    f.matches = {};
    // One call sets both the sentence and its kind, with the place name worked into the sentence,
    // so the two can't disagree.
    Check1Notes::set(f, K::sameNameDifferentFile, "Work");
    const Json j = f;
    EXPECT_EQ(j.at("note"), "Same name on Work, but a different file");
    EXPECT_EQ(j.at("noteKind"), "sameNameDifferentFile");
    // The two extra keys are note and noteKind. Emptying matches changes nothing in the count,
    // because an empty list is still written.
    EXPECT_EQ(j.size(), Json(sampleFile()).size() + 2);
    EXPECT_EQ(j.get<Check1Result::File>(), f);

    // Stored before notes had kinds: the kind comes from the sentence, and a
    // sentence of no known form is unknown.
    struct Case {
        const char* note;
        K kind;
    };
    // The opening words alone don't settle the kind: "Looks copied" begins three different kinds,
    // and on its own it is none of them. "On " with no drive name after it is unknown too.
    for (const Case& c : std::vector<Case>{
             {"On Spare and Backup 1", K::onOtherDrive},
             {"Couldn't read this folder on A7S: what's in it can't be checked or copied", K::unreadableFolder},
             {"Couldn't read this file on A7S", K::unreadableFile},
             {"Looks copied, but Veskar couldn't read the copy on Work to check it", K::unreadableCopy},
             {"Looks copied \u2014 checking fingerprints", K::checking},
             {"Looks copied, not confirmed \u2014 plug in Work to check", K::waitsForDrive},
             {"Was on Work, but changed or removed there since it was checked", K::changedSince},
             {"Same name on Work, but a different file", K::sameNameDifferentFile},
             {"Not on Work \u00b7 Veskar doesn't know this type of file, so it counts it to be safe", K::unknownType},
             {"Looks copied", K::unknown},
             {"On ", K::unknown},
         }) {
        // Only the kind is taken away and the sentence replaced, which gives the shape of a file
        // stored with a note but no kind.
        Json old = j;
        old.erase("noteKind");
        old["note"] = c.note;
        const auto read = old.get<Check1Result::File>();
        // kindOfNote() works the kind out from the sentence when asked, while the field itself
        // stays empty. If reading filled the field in, the file would be written back with a key
        // it didn't have.
        EXPECT_EQ(read.noteKind, std::nullopt) << c.note;
        EXPECT_EQ(read.kindOfNote(), c.kind) << c.note;
        EXPECT_EQ(Json(read), old) << c.note;  // written back as it was read
    }
    // A file without a note has no kind at all, which is different from a note whose kind is
    // unknown.
    EXPECT_EQ(sampleFile().kindOfNote(), std::nullopt);
}

TEST(Check1ResultRecords, GroupOptionalSuggestionAndRequiredRest) {
    // The last two numbers are total and red: three files, one of them red.
    Check1Result::Group g{"FX3", "2024-04-17", MediaKind::video, Status::red, 3, 1};
    g.files = {"A.MP4", "B.MP4", "C.MP4"};
    Json j = g;
    EXPECT_FALSE(j.contains("suggest"));
    EXPECT_FALSE(j.contains("suggestWhy"));
    EXPECT_EQ(j.get<Check1Result::Group>(), g);

    g.suggest = "Clients/A/Footage";
    g.suggestWhy = "where the rest of this group already is";
    j = g;
    // Comparing the whole text pins the place of the optional keys as well: the suggestion and its
    // reason stand between red and files.
    EXPECT_EQ(j.dump(),
              R"({"camera":"FX3","day":"2024-04-17","kind":"video","status":"red","total":3,"red":1,)"
              R"("suggest":"Clients/A/Footage","suggestWhy":"where the rest of this group already is",)"
              R"("files":["A.MP4","B.MP4","C.MP4"]})");
    EXPECT_EQ(j.get<Check1Result::Group>(), g);

    // The suggestion and its reason aren't in this list, because a group without them has already
    // been decoded above.
    for (const char* key : {"camera", "day", "kind", "status", "total", "red", "files"}) {
        Json missing = j;
        missing.erase(key);
        EXPECT_THROW(missing.get<Check1Result::Group>(), nlohmann::json::exception) << key;
    }
    Json greyish = j;
    greyish["status"] = "grey";
    EXPECT_EQ(greyish.get<Check1Result::Group>().status, Status::grey);
}

namespace {

Check1Result::File fileWith(const QString& path, Status s, bool checking = false, bool waits = false) {
    Check1Result::File f;
    f.path = path;
    f.status = s;
    f.checking = checking;
    f.waitsForDrive = waits;
    return f;
}

// A finished check with its target plugged in: neither waiting nor fromMemory is set. Tests start
// from this state and take away one condition at a time.
Check1Result checkedResult(std::vector<Check1Result::File> files) {
    Check1Result r;
    r.card = "A7S3";
    r.cardUUID = "CARD-1";
    r.target = "Work";
    r.targetUUID = "WORK-1";
    r.targetPluggedIn = true;
    r.files = std::move(files);
    return r;
}

}  // namespace

TEST(Check1ResultRecords, ResultEncodesAllFieldsAndLeavesAbsentOnesOut) {
    Check1Result r = checkedResult({sampleFile()});
    r.others = {"Second"};
    r.workingNames = {"Second", "Work"};
    r.groups = {Check1Result::Group{"FX3", "2024-04-17", MediaKind::video, Status::green, 1, 0}};
    r.groups[0].files = {sampleFile().path};
    Json j = r;
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // The stored names differ from the members' names here: there is no computerNames or
    // onlyOnComputer key, but macNames and onlyOnMac. Both are required when reading, so renaming
    // them would make stored results unreadable.
    EXPECT_EQ(keys, (std::vector<std::string>{"card", "cardUUID", "target", "targetUUID", "targetPluggedIn", "others",
                                              "workingNames", "files", "groups", "macNames", "onlyOnMac"}));
    EXPECT_EQ(Json::parse(j.dump()).get<Check1Result>(), r);

    r.waiting = Check1Result::Waiting::computerFolderMissing;
    r.fromMemory = Date::fromReference(700'000'000.5);
    j = r;
    // The stored text of a waiting reason needn't match its enumerator: computerFolderMissing is
    // written as macFolderMissing.
    EXPECT_EQ(j.at("waiting"), "macFolderMissing");
    EXPECT_DOUBLE_EQ(j.at("fromMemory").get<double>(), 700'000'000.5);
    EXPECT_EQ(Json::parse(j.dump()).get<Check1Result>(), r);

    // Each listed reason has to come back as itself, so two reasons sharing one text would fail
    // here.
    for (Check1Result::Waiting w : Check1Waitings::allCases) {
        j["waiting"] = w;
        EXPECT_EQ(j.get<Check1Result>().waiting, w);
    }
}

TEST(Check1ResultRecords, ResultDecodingNeedsEveryKeyButWaitingAndFromMemory) {
    const Json good = checkedResult({sampleFile()});
    EXPECT_EQ(good.get<Check1Result>().waiting, std::nullopt);
    EXPECT_EQ(good.get<Check1Result>().fromMemory, std::nullopt);
    for (const char* key : {"card", "cardUUID", "target", "targetUUID", "targetPluggedIn", "others", "workingNames",
                            "files", "groups", "macNames", "onlyOnMac"}) {
        Json j = good;
        j.erase(key);
        EXPECT_THROW(j.get<Check1Result>(), nlohmann::json::exception) << key;
    }
    auto with = [&](const char* key, Json v) { Json j = good; j[key] = std::move(v); return j; };
    EXPECT_THROW(with("waiting", "later").get<Check1Result>(), nlohmann::json::exception);
    EXPECT_THROW(with("fromMemory", "yesterday").get<Check1Result>(), nlohmann::json::exception);
    EXPECT_THROW(with("targetPluggedIn", "yes").get<Check1Result>(), nlohmann::json::exception);
    // One damaged file refuses the whole result. Dropping just that file would leave a shorter
    // list that could look all green.
    Json badFile = good;
    badFile["files"][0].erase("status");
    EXPECT_THROW(badFile.get<Check1Result>(), nlohmann::json::exception);
}

// The answers build on each other: all green asks for a finished check and at least one file,
// copied and checked also wants the target plugged in and nothing taken from memory, and safe to
// format further rules out copies that are only on this computer.
TEST(Check1ResultRecords, SafeToFormatOnlyWhenCheckedPluggedInFromDiskAndAllGreen) {
    using F = std::vector<Check1Result::File>;
    const F green = {fileWith("a", Status::green), fileWith("b", Status::green)};
    const F oneRed = {fileWith("a", Status::green), fileWith("b", Status::red)};
    struct Case {
        const char* what;
        F files;
        bool pluggedIn;
        bool fromMemory;
        bool preview;
        bool onlyOnComputer;
        bool allGreen, copied, safe;
    };
    // After the files come four inputs, then the three expected answers. An empty card is not all
    // green, so having no files never counts as safe. With the target unplugged the files stay
    // green, but nothing may be called copied and checked.
    const std::vector<Case> cases = {
        {"all green, checked", green, true, false, false, false, true, true, true},
        {"no files", {}, true, false, false, false, false, false, false},
        {"one red", oneRed, true, false, false, false, false, false, false},
        {"target not plugged in", green, false, false, false, false, true, false, false},
        {"a further target from memory", green, true, true, false, false, true, false, false},
        {"preview", green, true, false, true, false, false, false, false},
        {"only on this computer", green, true, false, false, true, true, true, false},
        {"grey file", {fileWith("a", Status::grey)}, true, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        Check1Result r = checkedResult(c.files);
        r.targetPluggedIn = c.pluggedIn;
        // The date itself doesn't matter; having one is what marks the result as partly
        // remembered.
        if (c.fromMemory) r.fromMemory = Date::fromReference(1);
        if (c.preview) r.waiting = Check1Result::Waiting::reading;
        r.onlyOnComputer = c.onlyOnComputer;
        // checked() turns on the waiting reason alone: an unplugged target or an empty card still
        // counts as checked.
        EXPECT_EQ(r.checked(), !c.preview) << c.what;
        EXPECT_EQ(r.allGreen(), c.allGreen) << c.what;
        EXPECT_EQ(r.copiedAndChecked(), c.copied) << c.what;
        EXPECT_EQ(r.safeToFormat(), c.safe) << c.what;
        EXPECT_EQ(r.onlyOnComputerCopy(), c.copied && c.onlyOnComputer) << c.what;
    }
}

TEST(Check1ResultRecords, CountsOfRedCheckingAndWaitingFiles) {
    Check1Result r = checkedResult({fileWith("a", Status::red, true), fileWith("b", Status::red),
                                    fileWith("c", Status::green, true, true), fileWith("d", Status::red, false, true)});
    // Red are a, b and d. Of these only a is being checked and only d waits for a drive; b is
    // neither, so the result isn't only checking.
    EXPECT_EQ(r.redCount(), 3);
    EXPECT_EQ(r.checkingCount(), 1);  // a green file's flags do not count
    EXPECT_EQ(r.waitsForDriveCount(), 1);
    EXPECT_FALSE(r.onlyChecking());

    EXPECT_FALSE(checkedResult({fileWith("a", Status::red, true), fileWith("b", Status::red)}).onlyChecking());
    EXPECT_TRUE(checkedResult({fileWith("a", Status::red, true), fileWith("b", Status::red, true)}).onlyChecking());
    EXPECT_FALSE(checkedResult({fileWith("a", Status::green)}).onlyChecking());
    EXPECT_EQ(checkedResult({}).redCount(), 0);
}

TEST(Check1ResultRecords, OnWhatNamesTheTargetsWithComputerFoldersAsYourComputer) {
    struct Case {
        QStringList others, computerNames;
        QString target, expected;
    };
    // The target comes first, then the others in order, with commas and a final "or". Each name
    // found among the computer's folders is replaced on its own, so two such folders give "your
    // computer" twice.
    const std::vector<Case> cases = {
        {{}, {}, "A", "A"},
        {{"B"}, {}, "A", "A or B"},
        {{"B", "C"}, {"B"}, "A", "A, your computer or C"},
        {{"B"}, {"A", "B"}, "A", "your computer or your computer"},
    };
    for (const Case& c : cases) {
        Check1Result r;
        r.target = c.target;
        r.others = c.others;
        r.computerNames = c.computerNames;
        EXPECT_EQ(r.onWhat(), c.expected);
    }
}

TEST(Check1ResultRecords, OnlyInComputerFoldersListsFilesWhoseCopiesAreAllOnComputers) {
    auto file = [](const QString& path, QStringList matches, QStringList elsewhere) {
        Check1Result::File f = fileWith(path, Status::green);
        f.matches = std::move(matches);
        f.elsewhere = std::move(elsewhere);
        return f;
    };
    const Check1Result r = checkedResult({file("onTarget", {"x"}, {}), file("onComputer", {}, {"Home"}),
                                          file("onComputerAndDrive", {}, {"Home", "Spare"}), file("nowhere", {}, {}),
                                          file("onTargetAndComputer", {"y"}, {"Home"})});
    // The flag says whether the target itself is a computer folder. When false, a match on the
    // target is a copy off the computer, so onTarget drops out; when true, it joins the list. The
    // copy on Spare keeps onComputerAndDrive out both times, and a file with no copies is listed
    // both times, having none anywhere else.
    EXPECT_EQ(r.onlyInComputerFolders({"Home"}, false), (QStringList{"onComputer", "nowhere"}));
    EXPECT_EQ(r.onlyInComputerFolders({"Home"}, true), (QStringList{"onTarget", "onComputer", "nowhere", "onTargetAndComputer"}));
}

// Only the reason's text changes between the three expectations, so rewording that sentence where
// it is made would also change what counts as a guess.
TEST(Check1ResultRecords, GroupIsAGuessOnlyForTheSameProjectReason) {
    Check1Result::Group g;
    EXPECT_FALSE(g.isGuess());
    g.suggestWhy = "where the rest of this group already is";
    EXPECT_FALSE(g.isGuess());
    g.suggestWhy = "same project as this card's video from that day";
    EXPECT_TRUE(g.isGuess());
}

TEST(Check1ResultRecords, CheckErrorSaysWhatIsNotScanned) {
    const Check1::CheckError e = Check1::CheckError::notCatalogued("the working drive");
    EXPECT_EQ(e.kind(), Check1::CheckError::Kind::notCatalogued);
    // The payload keeps the bare place name apart from the sentence built around it, so a caller
    // can use the name without taking the message apart.
    EXPECT_EQ(e.payload(), "the working drive");
    EXPECT_STREQ(e.what(), "the working drive hasn't been scanned yet");
}
