#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootAssign.h"
#include "VeskarCore/Shoots/AddToShootCameras.h"
#include "ShootTestDrive.h"
#include "Support/ProblemPrinter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using ShootTest::makeFile;
using ShootTest::makeFolders;

namespace {

CameraBody::ClipNumber clip(int64_t n) { return *CameraBody::clipNumber(QString("C%1.MP4").arg(n, 4, 10, QChar('0'))); }

CardMedia::Camera body(const QString& model, std::optional<QString> serial, std::vector<int64_t> clips,
                       std::vector<CameraBody::Span> recordings = {}) {
    CardMedia::Camera c;
    c.body = {model, std::move(serial)};
    for (int64_t n : clips) {
        c.clips.push_back(clip(n));
        c.files << QString("/card/C%1.MP4").arg(n, 4, 10, QChar('0'));
    }
    c.recordings = std::move(recordings);
    return c;
}

AddToShoot::CameraFolder folder(const QString& name, std::optional<QString> model, int64_t lastClip, QSet<QString> bodies = {},
                    std::vector<CameraBody::Span> recordings = {}) {
    AddToShoot::CameraFolder f;
    f.name = name;
    f.model = std::move(model);
    f.bodies = std::move(bodies);
    if (lastClip > 0) {
        f.lastClip[clip(lastClip).prefix] = lastClip;
        f.lastName[clip(lastClip).prefix] = QString("C%1").arg(lastClip, 4, 10, QChar('0'));
    }
    f.recordings = std::move(recordings);
    return f;
}

const Date t0 = Date::fromReference(800000000);
const std::optional<FolderTemplate::Folder> noCameraFolder;

}  // namespace

TEST(CameraVerdicts, JudgingACardBodyAgainstAFolder) {
    struct Row {
        CardMedia::Camera body;
        AddToShoot::CameraFolder folder;
        AddToShoot::Verdict verdict;
        std::optional<QString> reason;
    };
    const AddToShoot::CameraFolder fx3 = folder("FX3", QString("FX3"), 10, {"FX3|111"});
    const AddToShoot::CameraFolder fx3NoSerials = folder("FX3", QString("FX3"), 10, {}, {{t0, t0.addingSeconds(60)}});
    for (const Row& r : {
             Row{body("FX3", "111", {1}), fx3, AddToShoot::Verdict::same,
                 QString("same camera — the serial number matches the clips in FX3")},
             Row{body("FX3", "222", {11}), fx3, AddToShoot::Verdict::different,
                 QString("a different serial number from the clips in FX3")},
             Row{body("FX3", {}, {12, 11}), fx3NoSerials, AddToShoot::Verdict::same,
                 QString("same camera — clip numbers carry on from C0010")},
             Row{body("FX3", {}, {210}), fx3NoSerials, AddToShoot::Verdict::same,
                 QString("same camera — clip numbers carry on from C0010")},
             Row{body("FX3", {}, {211}), fx3NoSerials, AddToShoot::Verdict::unsure,
                 QString("same clip names as FX3, but the numbers don't carry on")},
             Row{body("FX3", {}, {11}, {{t0.addingSeconds(60), t0.addingSeconds(90)}}), fx3NoSerials,
                 AddToShoot::Verdict::different, QString("it was recording at the same time as clips in FX3")},
             Row{body("FX3", {}, {5}), folder("FX3 B", QString("FX3"), 0), AddToShoot::Verdict::unsure,
                 QString("FX3 B has no clips to compare with")},
             Row{body("A7", {}, {11}), fx3NoSerials, AddToShoot::Verdict::unrelated, std::nullopt},
             // A folder whose model cannot be told takes a body only when the numbers carry on.
             Row{body("FX3", {}, {11}), folder("Misc cam", std::nullopt, 10), AddToShoot::Verdict::same,
                 QString("same camera — clip numbers carry on from C0010")},
             Row{body("FX3", {}, {400}), folder("Misc cam", std::nullopt, 10), AddToShoot::Verdict::unrelated, std::nullopt},
         }) {
        const auto [reason, v] = verdict(r.body, r.folder, "clip", noCameraFolder, {});
        EXPECT_EQ(v, r.verdict) << r.reason.value_or("-").toStdString();
        EXPECT_EQ(reason, r.reason);
    }
    CardMedia::Camera otherNames = body("FX3", {}, {});
    otherNames.clips.push_back(*CameraBody::clipNumber("A001C002.MP4"));
    EXPECT_EQ(verdict(otherNames, fx3NoSerials, "clip", noCameraFolder, {}).second, AddToShoot::Verdict::different);
}

TEST(CameraVerdicts, ReadingACameraFolderWithItsDayFolders) {
    QTemporaryDir dir;
    makeFolders(dir.path(), {"FX3/Day 2", "FX3/Day 02", "FX3/.hidden"});
    for (const char* f : {"FX3/C0003.MP4", "FX3/C0007.MP4", "FX3/notes.txt", "FX3/Day 2/C0012.MP4",
                          "FX3/Day 02/C0099.MP4", "FX3/.hidden/C0100.MP4"})
        makeFile(dir.path() + "/" + f);
    const AddToShoot::CameraFolder read = AddToShoot::cameraFolder("FX3", dir.path());
    EXPECT_EQ(read.name, "FX3");
    EXPECT_EQ(read.lastClip.at(clip(1).prefix), 12);
    EXPECT_EQ(read.lastName.at(clip(1).prefix), "C0012");
    EXPECT_EQ(read.recordings.size(), 3u);  // by modification time, one per video file
    EXPECT_FALSE(read.model.has_value());
    Json j = read;
    EXPECT_EQ(j.get<AddToShoot::CameraFolder>(), read);
}

TEST(CameraAssignments, NewFoldersChoicesMemoryAndQuestions) {
    QTemporaryDir dir;
    const QString mount = dir.path();
    makeFolders(mount, {"P/Footage/FX3", "P/Footage/Drone shots", "P/Footage/R5C"});
    const FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    const QStringList existing{"Drone shots", "FX3", "R5C"};
    std::vector<NewShoot::PlanProblem> problems;
    // Two bodies of a model the project lacks get lettered folders; a body of a
    // model whose folder cannot tell it apart gets a question.
    const auto got = AddToShoot::assign({body("A7S III", "1", {1}), body("A7S III", "2", {1}), body("Drone", {}, {}),
                             body("FX3", {}, {1})},
                            "P/Footage", existing, "", mount, layout, {{"FX3", "FX3"}}, {}, {}, problems);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_TRUE(got[0].isNew);
    EXPECT_TRUE(got[0].folder.endsWith(" A")) << got[0].folder.toStdString();
    EXPECT_TRUE(got[1].folder.endsWith(" B"));
    EXPECT_EQ(got[0].reason, "first A7S III in this project");
    EXPECT_EQ(got[0].key, "A7S III|1");
    EXPECT_EQ(got[2].folder, "Drone shots");
    EXPECT_EQ(got[2].reason, "DJI footage go in Drone shots");
    EXPECT_FALSE(got[2].isNew);
    EXPECT_EQ(got[3].reason, "can't tell yet");
    ASSERT_TRUE(got[3].question.has_value());
    EXPECT_EQ(got[3].alternatives.value(0), "FX3");
    EXPECT_EQ(problems, (std::vector<NewShoot::PlanProblem>{
                            {NewShoot::PlanProblemKind::cameraQuestion, got[3].key, *got[3].question}}));

    // The user's choice wins, a remembered folder that still exists comes next.
    problems.clear();
    const auto chosen = AddToShoot::assign({body("FX3", {}, {1}), body("R5 C", "9", {})}, "P/Footage", existing, "", mount,
                               layout, {}, {{"FX3", "fx3"}}, {{"R5 C|9", "R5C"}, {"FX3", "Gone"}}, problems);
    EXPECT_EQ(chosen[0].folder, "FX3");
    EXPECT_EQ(chosen[0].reason, "your choice");
    EXPECT_EQ(chosen[1].folder, "R5C");
    EXPECT_EQ(chosen[1].reason, "this camera went to R5C earlier in this project");
    EXPECT_TRUE(problems.empty());

    // A chosen name that breaks the folder-name rules is a problem.
    problems.clear();
    AddToShoot::assign({body("FX3", {}, {1})}, "P/Footage", existing, "", mount, layout, {}, {{"FX3", "A/B"}}, {}, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].sentence.startsWith("Camera folder “A/B”: ")) << problems[0].sentence.toStdString();
    EXPECT_EQ(problems[0].kind, NewShoot::PlanProblemKind::badName);
    EXPECT_EQ(problems[0].subject, "A/B");
}

// Two bodies of one model on a card, both with numbers that carry on from the
// one camera folder of that model: the first goes there, the second, whose
// serial number differs, gets a folder of its own rather than landing (with
// clips of the same names) beside the first one's.
TEST(CameraAssignments, TheSecondBodyOfAModelIsNotTakenForTheFirst) {
    QTemporaryDir dir;
    const QString mount = dir.path();
    makeFolders(mount, {"P/Footage/FX3", "P/Footage/Cam"});
    makeFile(mount + "/P/Footage/FX3/C0010.MP4");
    makeFile(mount + "/P/Footage/Cam/C0010.MP4");
    const FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    struct Case {
        const char* what;
        QString existing;
        QStringList folders;  // where the two bodies go
    };
    const Case cases[] = {
        {"a folder named by the model", "FX3", {"FX3", "FX3 B"}},
        {"a folder whose model nothing tells", "Cam", {"Cam", "FX3 B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<NewShoot::PlanProblem> problems;
        const auto got = AddToShoot::assign({body("FX3", "111", {11, 12}), body("FX3", "222", {12, 13})}, "P/Footage",
                                            {c.existing}, "", mount, layout, {{"FX3", "FX3"}}, {}, {}, problems);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ((QStringList{got[0].folder, got[1].folder}), c.folders);
        EXPECT_EQ(got[1].reason, "another FX3 — a different serial number from the clips in " + c.existing);
        EXPECT_TRUE(got[1].isNew);
        EXPECT_TRUE(problems.empty());
    }
}

TEST(CameraAssignments, LettersStopAtZWithAProblemAndNoFolder) {
    QTemporaryDir dir;
    const FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    QStringList existing;
    for (int i = 0; i < 26; ++i) existing << QString("Cam X %1").arg(QChar('A' + i));
    std::vector<NewShoot::PlanProblem> problems;
    const auto got = AddToShoot::assign({body("Cam X", {}, {}), body("Cam X", "2", {})}, "P/Footage", existing, "", dir.path(),
                            layout, {}, {}, {}, problems);
    ASSERT_EQ(got.size(), 2u);
    for (const auto& a : got) {
        EXPECT_FALSE(a.isNew);
        EXPECT_EQ(a.path, "P/Footage");
    }
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].sentence, "No new camera folder for this Cam X: Cam X A to Cam X Z are all taken. Pick one "
                                    "of them for it.");
    EXPECT_EQ(problems[0].kind, NewShoot::PlanProblemKind::noFreeCameraFolder);
    EXPECT_EQ(AddToShoot::letter(0), "A");
    EXPECT_EQ(AddToShoot::letter(30), "Z");
}
