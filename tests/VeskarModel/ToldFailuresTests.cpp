#include "CardFixture.h"

#include "Support/LogCatcher.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Shoots/NewShootPlan.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/ModelFailure.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <memory>

// Flows whose step fails on real volumes and a real catalog, one for each kind
// of failure the user is told of: the failure is logged once under
// "veskar.model" with its kind, the model shows the message with that kind, its
// subject and its sentence, and the flow ends as it should (nothing kept that
// failed, the drive still watched).

namespace {

// What the user should be told, and what the log says was being done.
struct Told {
    QString subject;
    QString sentenceStart;  // the sentence begins so
    QString sentencePart;   // and holds this (the error's own words)
    QString doing;
};

class ToldFailures : public Cards {
public:
    // The flows, each up to its failing step and what follows it; what the user should be told.

    // A file type not to count, which the catalog can't store (its table went):
    // the rule is not kept.
    Told dontCountUnstored() {
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle()));
        Catalog(space.catalogPath()).exec("DROP TABLE ignore_rules");
        catchLog();
        m.dontCountRules().dontCount("XML");
        EXPECT_TRUE(runUntil([&] { return m.messages().shown().has_value(); }));
        EXPECT_TRUE(finished(m.idle()));
        EXPECT_FALSE(m.dontCountRules().ignoredExtensions().contains("XML")) << "a rule that could not be stored is not kept";
        return {QString(), QString(), "ignore_rules", "keeping the file type XML that doesn't count"};
    }

    // A new project whose folder was made by something else after the form
    // showed the plan: the engine refuses, nothing is remembered.
    Told newProjectRefused() {
        work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-WORK", QString(), 64);
        if (!work->volume->ok()) return {};
        QString workId;
        {
            Catalog c(space.catalogPath());
            workId = catalogueVolume(c, work->mountPoint(), DriveRole::working).uuid;
            project(c, workId, work->mountPoint(), "Launch");
        }
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle(), 30000));
        const Date day = Date::fromQDateTime(QDateTime(QDate(2024, 6, 3), QTime(12, 0)));
        const NewShoot::Request request("Acme", "Reshoot", day, false, true, {"A"}, NewShoot::dateStyle(m.catalog()));
        const NewShoot::Plan plan =
            NewShoot::plan(work->mountPoint(), request, FolderTemplate::forDrive(workId, m.catalog()));
        EXPECT_TRUE(plan.canCreate());
        const auto onTheWay = std::find_if(plan.folders.begin(), plan.folders.end(),
                                           [](const NewShoot::Plan::Folder& f) { return !f.exists; });
        EXPECT_NE(onTheWay, plan.folders.end());
        if (onTheWay == plan.folders.end()) return {};
        QDir().mkpath(work->mountPoint() + u'/' + onTheWay->path);
        catchLog();
        EXPECT_TRUE(finished(m.shootForms().createShoot(request, plan, std::nullopt, std::nullopt)));
        EXPECT_TRUE(ShootHistory::worked(m.catalog(), workId).empty()) << "nothing is remembered";
        return {plan.shootFolder, QString(), "already exists for Acme", "making the project " + plan.shootFolder};
    }

    // The card's row goes from the catalog just as the working drive's read
    // lands, so the card's check against the drive fails: the drive is still
    // watched afterwards.
    Told cardCheckFailsDuringADriveRead() {
        card = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-CARD");
        work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-WORK", QString(), roomy);
        if (!card->volume->ok() || !work->volume->ok()) return {};
        const CardBeside s = catalogueCardBeside(*card, *work, 300000);
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle(), 30000));
        stopWatchingDrive(m, s.work);
        m.messages().dismiss();
        bool removed = false;
        const QMetaObject::Connection gone = QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
            if (f != AppModel::Field::drives || removed) return;
            removed = true;
            m.catalog().removeDrive(s.card);
        });
        catchLog();
        EXPECT_TRUE(finished(m.scanVolume(s.work, work->mountPoint(), DriveRole::working, false), 30000));
        QObject::disconnect(gone);
        EXPECT_TRUE(removed);
        // Watching starts off the GUI thread, after the read.
        EXPECT_TRUE(runUntil([&] { return pluggedSays(m, s.work, &DriveSession::watched); })) << "the drive is watched again";
        return {"FAKE-WORK", "FAKE-WORK: ", "hasn't been scanned yet",
                "checking the card " + s.card + " against " + s.work};
    }

    // A backup drive whose read finds no drive where it was mounted (a folder
    // is left in its place): the read ends, the drive is not left reading.
    Told backupReadFindsNoDrive() {
        {
            Catalog c(space.catalogPath());
            catalogueDrive(c, "B1", "FAKE-BACKUP", DriveRole::backup);
        }
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle()));
        const QString left = space.path() + "/left-behind";
        QDir().mkpath(left);
        StandInDrives::mounts(m)["B1"] = left;
        catchLog();
        pluggedSession(m, "B1").readBackup(left);
        EXPECT_TRUE(runUntil([&] { return !pluggedSays(m, "B1", &DriveSession::backupRead).has_value(); }));
        EXPECT_FALSE(busyLine(m, "B1").has_value()) << "the drive is not left reading";
        return {"FAKE-BACKUP", "FAKE-BACKUP: ", "is not the top of a drive", "reading the backup drive B1"};
    }

    // A new drive answered as a working drive whose record the catalog won't
    // take: the answer is not lost unsaid, the question is asked again.
    Told roleAnswerUnstored() {
        work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-WORK");
        if (!work->volume->ok()) return {};
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle()));
        EXPECT_TRUE(finished(m.volumeJudging().seen(work->mountPoint(), false)));
        EXPECT_TRUE(m.roleQuestions().asked());
        if (!m.roleQuestions().asked()) return {};
        const AppModel::PendingDrive asked = *m.roleQuestions().asked();
        Catalog(space.catalogPath())
            .exec("CREATE TRIGGER no_new_drives BEFORE INSERT ON drives BEGIN SELECT RAISE(ABORT, 'no room for drives'); END");
        catchLog();
        EXPECT_TRUE(finished(m.roleKeeping().assign(DriveRole::working, asked)));
        EXPECT_TRUE(finished(m.idle()));
        EXPECT_FALSE(m.catalog().drive(asked.id));
        EXPECT_TRUE(m.roleQuestions().asked() && m.roleQuestions().asked()->id == asked.id) << "asked again";
        EXPECT_FALSE(m.setup().folderSetup()) << "no folder set-up for a drive not kept";
        return {"FAKE-WORK", "FAKE-WORK: ", "no room for drives", "storing the drive " + asked.id};
    }

protected:
    // Starts catching the log: the flow calls it just before its failing step.
    void catchLog() { log = std::make_unique<LogCatcher>(); }

    std::unique_ptr<LogCatcher> log;
    std::unique_ptr<MountedVolume> card, work;
};

struct ToldFlow {
    const char* name;
    FailureKind kind;
    bool needsVolumes;
    Told (ToldFailures::*run)();
};

class ToldFailure : public ToldFailures, public ::testing::WithParamInterface<ToldFlow> {};

TEST_P(ToldFailure, IsLoggedOnceAndShownWithItsKindSubjectAndSentence) {
    const ToldFlow& flow = GetParam();
    const Told told = (this->*flow.run)();
    if (flow.needsVolumes) {
        for (const auto* v : {card.get(), work.get()}) {
            if (v) REQUIRE_VOLUME(*v);
        }
    }
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(log);
    const std::optional<ModelMessage> shown = model().messages().shown();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->kind(), flow.kind);
    EXPECT_EQ(shown->subject(), told.subject);
    EXPECT_TRUE(shown->sentence().startsWith(told.sentenceStart)) << shown->sentence().toStdString();
    EXPECT_TRUE(shown->sentence().contains(told.sentencePart)) << shown->sentence().toStdString();
    EXPECT_EQ(model().messages().sentence(), shown->sentence()) << "the views show the message's sentence";

    const QString kind = "(" + ModelFailure::text(flow.kind) + ")";
    EXPECT_EQ(log->count("veskar.model", QtWarningMsg, "told the user of a failure " + kind + " while " + told.doing), 1);
    EXPECT_EQ(log->count("veskar.model", QtWarningMsg, " while " + told.doing + " - "), 1)
        << "the failure is not also passed over";
    EXPECT_EQ(log->count("veskar.model", QtWarningMsg, "told the user"), 1) << "one failure, told once";
}

INSTANTIATE_TEST_SUITE_P(
    Flows, ToldFailure,
    ::testing::Values(ToldFlow{"ADontCountRuleTheCatalogCantStore", FailureKind::catalog, false,
                           &ToldFailures::dontCountUnstored},
                      ToldFlow{"ANewProjectTheDriveRefuses", FailureKind::refused, true, &ToldFailures::newProjectRefused},
                      ToldFlow{"ACardCheckThatFailsDuringADriveRead", FailureKind::check, true,
                           &ToldFailures::cardCheckFailsDuringADriveRead},
                      ToldFlow{"ABackupReadThatFindsNoDrive", FailureKind::cardRead, false,
                           &ToldFailures::backupReadFindsNoDrive},
                      ToldFlow{"ARoleAnswerTheCatalogCantStore", FailureKind::catalog, true,
                           &ToldFailures::roleAnswerUnstored}),
    [](const ::testing::TestParamInfo<ToldFlow>& info) { return std::string(info.param.name); });

}  // namespace
