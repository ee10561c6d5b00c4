/*
 * Checks how Check1::quick sorts a card's files, gathers them into groups by day, kind and camera,
 * and suggests a folder for a group that still has red files. Each test fills a fresh Grouping
 * catalogue, calls check() and reads the files and groups of the result, so the records must be in
 * before that call. Copies here are catalogue rows, with no files on disk behind them. The tests
 * move from folders that already hold part of a group, through guesses from another kind shot that
 * day, to camera names that can't name a folder.
 */
#include "Check1Fixture.h"
#include "VeskarCore/Checks/Check1Quick.h"
#include "VeskarCore/Folders/FolderTemplate.h"

namespace {

// A card checked against an unplugged working drive "Work", files shot on one
// evening in the system's time zone.
struct Grouping : CheckCatalog {
    Grouping() {
        drive("C", "CARD", DriveRole::card);
        drive("W", "Work", DriveRole::working);
    }

    // The time is read as local, so an expected day or capture time holds in whatever zone the
    // tests run.
    int64_t at(const char* time, const char* day = "2024-05-01") { return nanos(localTime(day, time)); }

    void cardFile(const QString& path, const char* time, MediaKind kind, const QString& camera, const QString& hash = {},
                  const char* day = "2024-05-01") {
        // The size follows from the path's length: "CLIP/6.MP4" has 10 characters and so 1010
        // bytes. A row meant to look like this file on the working drive must repeat that size.
        FileRecord f{"C", path, 1000 + path.size(), at(time, day), kind, true};
        f.camera = camera;
        if (!hash.isEmpty()) f.hash = hash;
        catalog->upsertFile(f);
    }

    // A copy of the card file on the working drive, proven by fingerprint.
    void copied(const QString& cardPath, const QString& copyPath, const char* time, MediaKind kind,
                const QString& camera, const char* day = "2024-05-01") {
        // Made from the card path, so both rows get the same fingerprint without the test spelling
        // one out. Padding brings it to 32 hex digits.
        const QString hash = QString("%1").arg(qHash(cardPath), 32, 16, QChar('0'));
        cardFile(cardPath, time, kind, camera, hash, day);
        // The size comes from the card path, not the copy's path: a row with the same fingerprint
        // but another size doesn't count as a copy.
        FileRecord f{"W", copyPath, 1000 + cardPath.size(), at(time, day), kind, true};
        f.hash = hash;
        catalog->upsertFile(f);
    }

    // No mount is given for W, so the catalogue's rows are taken at their word and no disk is
    // looked at.
    Check1Result check() { return Check1::quick(*catalog, "C", "W", std::nullopt); }

    // Gives the first group of a kind, or null when there is none. The pointer leads into
    // r.groups, so the result must outlive it; where a kind has several groups, index r.groups
    // instead.
    static const Check1Result::Group* group(const Check1Result& r, MediaKind kind) {
        for (const auto& g : r.groups)
            if (g.kind == kind) return &g;
        return nullptr;
    }
};

}  // namespace

// Files are entered out of order on purpose. The result sorts by capture time first, then by path
// with upper case before lower, across cameras and kinds: V1 at 19:00, three pictures at 20:00,
// then the sound at 21:00.
TEST(Check1Grouping, FilesOrderedByCaptureAndGroupedByCameraDayAndKind) {
    Grouping g;
    g.cardFile("DCIM/B.JPG", "20:00", MediaKind::photo, "R5");
    g.cardFile("DCIM/A.JPG", "20:00", MediaKind::photo, "R5");  // same time: path decides
    g.cardFile("DCIM/a.JPG", "20:00", MediaKind::photo, "R5");  // upper case sorts first
    g.cardFile("CLIP/V1.MP4", "19:00", MediaKind::video, "FX3");
    // Half past midnight still belongs to the evening before, so this clip's day is 2024-05-01,
    // while the one at 09:00 opens 2024-05-02.
    g.cardFile("CLIP/V2.MP4", "00:30", MediaKind::video, "FX3", {}, "2024-05-02");  // the night goes on
    g.cardFile("CLIP/V3.MP4", "09:00", MediaKind::video, "FX3", {}, "2024-05-02");
    g.cardFile("AUDIO/S1.WAV", "21:00", MediaKind::audio, "Zoom");
    g.cardFile("DCIM/X.JPG", "21:30", MediaKind::photo, "A7 IV");
    // Built by hand so that the camera stays unset; the result must fill in a name, as groups are
    // keyed by camera.
    FileRecord noCamera{"C", "MISC/N.MP4", 5, g.at("22:00"), MediaKind::video, true};
    g.catalog->upsertFile(noCamera);

    const Check1Result r = g.check();
    QStringList order;
    // Path and day are joined, so a file in the right place but under the wrong day fails too.
    for (const auto& f : r.files) order << f.path + " " + f.day;
    EXPECT_EQ(order, (QStringList{"CLIP/V1.MP4 2024-05-01", "DCIM/A.JPG 2024-05-01", "DCIM/B.JPG 2024-05-01",
                                  "DCIM/a.JPG 2024-05-01", "AUDIO/S1.WAV 2024-05-01", "DCIM/X.JPG 2024-05-01",
                                  "MISC/N.MP4 2024-05-01", "CLIP/V2.MP4 2024-05-01", "CLIP/V3.MP4 2024-05-02"}));
    EXPECT_EQ(r.files[0].capture, localTime("2024-05-01", "19:00"));
    EXPECT_EQ(r.files[6].camera, "Unknown camera");

    QStringList groups;
    for (const auto& gr : r.groups)
        groups << QString("%1 %2 %3 %4/%5").arg(gr.day, MediaKinds::text(gr.kind), gr.camera).arg(gr.red).arg(gr.total);
    // Groups sort by day, then kind, then camera: "A7 IV" comes before "R5" within photo. Nothing
    // was copied, so the red count equals the total in each group.
    EXPECT_EQ(groups, (QStringList{"2024-05-01 audio Zoom 1/1", "2024-05-01 photo A7 IV 1/1", "2024-05-01 photo R5 3/3",
                                   "2024-05-01 video FX3 2/2", "2024-05-01 video Unknown camera 1/1",
                                   "2024-05-02 video FX3 1/1"}));
    EXPECT_EQ(r.groups[2].files, (QStringList{"DCIM/A.JPG", "DCIM/B.JPG", "DCIM/a.JPG"}));
    // One group holds both sides of midnight, because it goes by the file's day and not by its
    // calendar date.
    EXPECT_EQ(r.groups[3].files, (QStringList{"CLIP/V1.MP4", "CLIP/V2.MP4"}));
}

TEST(Check1Grouping, RedGroupGoesWhereMostOfItAlreadyIs) {
    for (bool oneMoreInB : {false, true}) {
        Grouping g;
        // B and A get two proven copies each, and B's are entered first, so a tie that ends at A
        // can't come from the order of entry. The extra file 8 makes it three to two for B.
        g.copied("CLIP/1.MP4", "B/Footage/1.MP4", "10:00", MediaKind::video, "FX3");
        g.copied("CLIP/2.MP4", "B/Footage/2.MP4", "10:01", MediaKind::video, "FX3");
        g.copied("CLIP/3.MP4", "A/Footage/3.MP4", "10:02", MediaKind::video, "FX3");
        g.copied("CLIP/4.MP4", "A/Footage/4.MP4", "10:03", MediaKind::video, "FX3");
        if (oneMoreInB) g.copied("CLIP/8.MP4", "B/Footage/8.MP4", "10:08", MediaKind::video, "FX3");
        g.cardFile("CLIP/5.MP4", "10:04", MediaKind::video, "FX3");
        // Look-alikes count where no copy is proven: the first one of each file.
        for (const char* n : {"6", "7"}) {
            const char* time = QString(n) == "6" ? "10:05" : "10:06";
            g.cardFile(QString("CLIP/%1.MP4").arg(n), time, MediaKind::video, "FX3");
            // Same name, time and size (1000 + 10 characters) as the card file but no fingerprint,
            // so this is a look-alike and no proof. Counting one per file gives C/Footage two,
            // level with A and B at most, so it doesn't win.
            g.catalog->upsertFile(
                FileRecord{"W", QString("C/Footage/%1.MP4").arg(n), 1010, g.at(time), MediaKind::video, true});
            g.catalog->upsertFile(
                FileRecord{"W", QString("D/Footage/%1.MP4").arg(n), 1010, g.at(time), MediaKind::video, true});
        }

        const Check1Result r = g.check();
        const auto* video = Grouping::group(r, MediaKind::video);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->status, Status::red);
        // Files 5, 6 and 7: a look-alike helps to choose the folder but leaves its card file red.
        EXPECT_EQ(video->red, 3);
        EXPECT_EQ(video->total, oneMoreInB ? 8 : 7);
        EXPECT_EQ(video->suggest, oneMoreInB ? "B/Footage" : "A/Footage") << "a tie goes to the folder sorting first";
        EXPECT_EQ(video->suggestWhy, "where the rest of this group already is");
        // Files of this very group lie in the folder, which makes it more than a guess.
        EXPECT_FALSE(video->isGuess());
    }
}

TEST(Check1Grouping, GreenGroupsGetNoSuggestion) {
    Grouping g;
    g.copied("CLIP/1.MP4", "B/Footage/1.MP4", "10:00", MediaKind::video, "FX3");
    const Check1Result r = g.check();
    // Stops the test here if the group is missing, since the next lines index into the list.
    ASSERT_EQ(r.groups.size(), 1u);
    EXPECT_EQ(r.groups[0].status, Status::green);
    EXPECT_EQ(r.groups[0].suggest, std::nullopt);
    EXPECT_EQ(r.groups[0].suggestWhy, std::nullopt);
}

TEST(Check1Grouping, GuessFromTheVideoOutsideAKnownProject) {
    for (bool photosThere : {false, true}) {
        Grouping g;
        // No layout is saved for the drive, so the project is read from the path: dropping
        // "Video/Footage/FX3" leaves "2024/Client/Shoot", to which "Photo/RAW" and the camera are
        // added. The slash in "Photo Cam/2" becomes a dash, as it would otherwise split the name
        // into two folders.
        g.copied("CLIP/1.MP4", "2024/Client/Shoot/Video/Footage/FX3/1.MP4", "10:00", MediaKind::video, "FX3");
        g.cardFile("DCIM/1.ARW", "10:10", MediaKind::photo, "Photo Cam/2");
        g.cardFile("AUDIO/1.WAV", "10:20", MediaKind::audio, "Zoom");
        // Size 5 and time 0 keep this row from resembling the card's picture. It only shows that
        // photos lie directly in RAW, which drops the camera folder from the suggestion.
        if (photosThere)
            g.catalog->upsertFile(FileRecord{"W", "2024/Client/Shoot/Photo/RAW/old.ARW", 5, 0, MediaKind::photo, true});
        const Check1Result r = g.check();
        const auto* photo = Grouping::group(r, MediaKind::photo);
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->suggest, photosThere ? "2024/Client/Shoot/Photo/RAW" : "2024/Client/Shoot/Photo/RAW/Photo Cam-2");
        EXPECT_EQ(photo->suggestWhy, "same project as this card's video from that day");
        EXPECT_TRUE(photo->isGuess());
        const auto* audio = Grouping::group(r, MediaKind::audio);
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->suggest, std::nullopt) << "audio is not guessed from a path";
    }
}

TEST(Check1Grouping, GuessVideoFromPhotosOutsideAProjectAndAtTheTop) {
    struct Case {
        const char* photoFolder;
        QString expected;
    };
    // The project is what stands above the photo folder: "Jobs/Wedding/Photo/Edits" loses two
    // parts, "Jobs/Wedding/Stills" one. With nothing above it, the suggestion starts at the top of
    // the drive.
    const std::vector<Case> cases = {
        {"Jobs/Wedding/Photo/Edits", "Jobs/Wedding/Footage/FX3"},
        {"Jobs/Wedding/Stills", "Jobs/Wedding/Footage/FX3"},
        {"Stills", "Footage/FX3"},  // at the top: no leading "/"
        {"", "Footage/FX3"},
    };
    for (const Case& c : cases) {
        Grouping g;
        // An empty folder must not give "/1.JPG", since catalogue paths are relative to the drive.
        g.copied("DCIM/1.JPG", c.photoFolder[0] ? QString(c.photoFolder) + "/1.JPG" : "1.JPG", "10:00",
                 MediaKind::photo, "R5");
        g.cardFile("CLIP/1.MP4", "10:10", MediaKind::video, "FX3");
        const Check1Result r = g.check();
        const auto* video = Grouping::group(r, MediaKind::video);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->suggest, c.expected) << c.photoFolder;
        EXPECT_EQ(video->suggestWhy, "same project as this card's photos from that day") << c.photoFolder;
    }
}

TEST(Check1Grouping, GuessInsideAProjectOfTheDrivesLayout) {
    // The drive's layout: Clients / client / "yyyy-MM-dd name" with Video (a
    // folder per camera) and Photo (a "<camera> RAWs" folder per camera).
    const QString project = "Clients/Acme/2024-05-01 Wedding";
    // Saves the layout under W's id in the catalogue, which is where the check finds it, so this
    // must run before check().
    auto layoutFor = [](Grouping& g, bool withoutDate) {
        FolderTemplate layout = FolderTemplate::presets().at(0).template_;
        if (withoutDate) layout.setUsesDate(false);
        layout.save("W", *g.catalog);
    };
    {
        Grouping g;
        layoutFor(g, false);
        g.copied("DCIM/1.JPG", project + "/Photo/R5 RAWs/1.JPG", "10:00", MediaKind::photo, "R5");
        g.cardFile("CLIP/1.MP4", "10:10", MediaKind::video, "FX3");
        g.cardFile("AUDIO/1.WAV", "10:20", MediaKind::audio, "Zoom");
        // A sidecar gets no folder of its own, even though its camera and day match the video's.
        g.cardFile("CLIP/1.XML", "10:30", MediaKind::sidecar, "FX3");
        const Check1Result r = g.check();
        EXPECT_EQ(Grouping::group(r, MediaKind::video)->suggest, project + "/Video/FX3");
        EXPECT_EQ(Grouping::group(r, MediaKind::video)->suggestWhy, "same project as this card's photos from that day");
        EXPECT_EQ(Grouping::group(r, MediaKind::audio)->suggest, std::nullopt) << "the layout has no audio folder";
        EXPECT_EQ(Grouping::group(r, MediaKind::sidecar)->suggest, std::nullopt);
    }
    // With no photos in the project the layout's camera folder is suggested; a picture lying
    // directly in Photo makes Photo itself the answer.
    for (bool photosThere : {false, true}) {
        Grouping g;
        layoutFor(g, false);
        g.copied("CLIP/1.MP4", project + "/Video/FX3/1.MP4", "10:00", MediaKind::video, "FX3");
        g.cardFile("DCIM/1.ARW", "10:10", MediaKind::photo, "R5");
        if (photosThere)
            g.catalog->upsertFile(FileRecord{"W", project + "/Photo/old.ARW", 5, 0, MediaKind::photo, true});
        const Check1Result r = g.check();
        EXPECT_EQ(Grouping::group(r, MediaKind::photo)->suggest,
                  photosThere ? project + "/Photo" : project + "/Photo/R5 RAWs");
        EXPECT_EQ(Grouping::group(r, MediaKind::photo)->suggestWhy, "same project as this card's video from that day");
    }
    // Undated project names must look like a project of the layout.
    const QString undated = "Clients/Acme/Wedding";
    // Without a date, "Wedding" could be any folder. It counts as a project once it holds a folder
    // of the layout, and "video" is enough for "Video" whatever its case. With "Stills" alone
    // there is no suggestion, not even the plain "Footage/FX3" guess.
    for (bool hasVideoFolder : {false, true}) {
        Grouping g;
        layoutFor(g, true);
        g.copied("DCIM/1.JPG", undated + "/Stills/1.JPG", "10:00", MediaKind::photo, "R5");
        g.cardFile("CLIP/1.MP4", "10:10", MediaKind::video, "FX3");
        QStringList folders = {"Clients", "Clients/Acme", undated, undated + "/Stills"};
        if (hasVideoFolder) folders << undated + "/video";
        // The video folder is empty, so no file row mentions it and this list is the one place the
        // check can learn of it.
        g.catalog->replaceFolders("W", folders);
        const Check1Result r = g.check();
        EXPECT_EQ(Grouping::group(r, MediaKind::video)->suggest,
                  hasVideoFolder ? std::optional<QString>(undated + "/Video/FX3") : std::nullopt);
    }
}

TEST(Check1Grouping, ACameraNameThatCannotNameAFolderIsNeverSuggested) {
    // The camera's name comes from the card's own files (a picture's model, a
    // clip's XML): "..", "." or a blank name would make the suggestion another
    // folder or none, a leading "." a hidden one.
    const QString project = "Clients/Acme/2024-05-01 Wedding";
    // A name over a folder name's 255 bytes could never be made either.
    const QByteArray tooLong(300, 'R');
    // Each name goes through the three ways to a guess below: photos from the video's path, video
    // from the photos' path, and both kinds inside a project of the layout.
    for (const char* camera : {"..", ".", "   ", ".cam", tooLong.constData()}) {
        SCOPED_TRACE(camera);
        for (bool photosThere : {false, true}) {
            Grouping g;
            g.copied("CLIP/1.MP4", "2024/Client/Shoot/Video/Footage/FX3/1.MP4", "10:00", MediaKind::video, "FX3");
            g.cardFile("DCIM/1.ARW", "10:10", MediaKind::photo, camera);
            if (photosThere)
                g.catalog->upsertFile(FileRecord{"W", "2024/Client/Shoot/Photo/RAW/old.ARW", 5, 0, MediaKind::photo, true});
            const Check1Result r = g.check();
            const auto* photo = Grouping::group(r, MediaKind::photo);
            ASSERT_NE(photo, nullptr);
            // Photos already lying in the folder are filed there, the camera's name unused.
            EXPECT_EQ(photo->suggest, photosThere ? std::optional<QString>("2024/Client/Shoot/Photo/RAW") : std::nullopt);
        }
        {
            // The video guess ends in the camera's folder, so with an unusable name there is
            // nothing left to suggest.
            Grouping g;
            g.copied("DCIM/1.JPG", "Jobs/Wedding/Stills/1.JPG", "10:00", MediaKind::photo, "R5");
            g.cardFile("CLIP/1.MP4", "10:10", MediaKind::video, camera);
            const Check1Result r = g.check();
            EXPECT_EQ(Grouping::group(r, MediaKind::video)->suggest, std::nullopt);
        }
        // The layout builds its folders from the camera too, bare for video ("FX3") and with a
        // suffix for photos ("R5 RAWs"). The suffix doesn't rescue a bad name.
        for (MediaKind kind : {MediaKind::video, MediaKind::photo}) {
            Grouping g;
            FolderTemplate::presets().at(0).template_.save("W", *g.catalog);
            const bool photo = kind == MediaKind::photo;
            if (photo) {
                g.copied("CLIP/1.MP4", project + "/Video/FX3/1.MP4", "10:00", MediaKind::video, "FX3");
                g.cardFile("DCIM/1.ARW", "10:10", MediaKind::photo, camera);
            } else {
                g.copied("DCIM/1.JPG", project + "/Photo/R5 RAWs/1.JPG", "10:00", MediaKind::photo, "R5");
                g.cardFile("CLIP/1.MP4", "10:10", MediaKind::video, camera);
            }
            const Check1Result r = g.check();
            EXPECT_EQ(Grouping::group(r, kind)->suggest, std::nullopt) << MediaKinds::text(kind).toStdString();
        }
    }
}
