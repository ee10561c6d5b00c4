/*
 * Gives copy tests a real card and working drive to copy between, with ways to make single steps
 * fail. A CopyBench mounts both volumes and starts a plan, addFile() puts files on the card and
 * into that plan, and run() hands the plan to the engine. Faults reach the engine through a seam
 * that is installed only while run() lasts. A test has to look at skip before anything else, since
 * the paths and the plan are filled in only when both volumes came up.
 */
#pragma once
#include "Support/Printers.h"
#include "Support/TestVolumes.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Copy/Private/Engine.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <fcntl.h>
#include <ostream>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

namespace VerifiedCopy {
// GoogleTest finds this by the namespace of its argument, so it has to stand in VerifiedCopy;
// otherwise a failed comparison wouldn't print the kind and text.
inline void PrintTo(const Result& r, std::ostream* os) { *os << static_cast<int>(r.kind) << " \"" << r.text.toStdString() << '"'; }
}  // namespace VerifiedCopy

// Faults put in the copy's way for one test: `onCall` chooses calls to fail,
// `onStep` acts at the points between steps. Installed by CopyBench::run. With
// `batched`, files are finished in batches as in a normal run, rather than
// each before the next starts.
struct TestFaults : VerifiedCopy::Seam::Faults {
    std::function<int(VerifiedCopy::Seam::Call, int item)> onCall;
    std::function<void(VerifiedCopy::Seam::Step&)> onStep;
    bool batched = false;
    bool finishEachBeforeNext() const override { return !batched; }
    // Zero means no fault, so with onCall unset every call goes ahead.
    int fail(VerifiedCopy::Seam::Call call, int item) override { return onCall ? onCall(call, item) : 0; }
    void at(VerifiedCopy::Seam::Step& step) override {
        if (onStep) onStep(step);
    }
};

// A card and a working drive, each a private volume, and plans between them.
struct CopyBench {
    // The bench owns the volumes, so the paths below are of use only while it lives. driveVolume
    // stays null when the card couldn't be made.
    std::unique_ptr<TestVolumes::Volume> cardVolume, driveVolume;
    QString card, drive, skip;
    VerifiedCopy::Plan plan;

    CopyBench(TestVolumes::Volume::Type driveType = TestVolumes::Volume::Type::ext4, int driveMiB = 96, int cardMiB = 96,
              TestVolumes::Volume::Type cardType = TestVolumes::Volume::Type::ext4) {
        TestVolumes::Volume::Options c;
        c.name = "CARD";
        c.sizeMiB = cardMiB;
        cardVolume = std::make_unique<TestVolumes::Volume>(cardType, c);
        if (!cardVolume->ok()) {
            // A constructor can't skip the test that builds it, so the reason is left here for the
            // test to act on.
            skip = cardVolume->skipReason();
            return;
        }
        TestVolumes::Volume::Options d;
        d.name = "WORK";
        d.sizeMiB = driveMiB;
        driveVolume = std::make_unique<TestVolumes::Volume>(driveType, d);
        if (!driveVolume->ok()) {
            skip = driveVolume->skipReason();
            return;
        }
        card = cardVolume->mountPoint();
        drive = driveVolume->mountPoint();
        // The plan's UUIDs are read from the mounted volumes, so they agree with what Volumes
        // reports for the same paths.
        const auto cardFacts = VerifiedCopy::Volumes::at(card);
        const auto driveFacts = VerifiedCopy::Volumes::at(drive);
        if (!cardFacts || !driveFacts) {
            skip = "the test volumes have no volume facts";
            return;
        }
        plan.source = VerifiedCopy::CardSource{{"A7S", cardFacts->uuid, card}};
        plan.target = VerifiedCopy::Drive{"Work", driveFacts->uuid, drive};
        // The folder that addFile() gives its items has to be there before run().
        QDir().mkpath(drive + "/2025/Shoot/Cam");
    }

    // A card file of random bytes; the item that copies it into 2025/Shoot/Cam.
    VerifiedCopy::Item addFile(const QString& name, int64_t size, uint32_t seed = 1) {
        QDir().mkpath(card + "/DCIM");
        const QString path = card + "/DCIM/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The same seed gives the same bytes, so two files of equal size and seed are identical
        // and a shorter one is the start of a longer one. Pass different seeds where contents must
        // differ.
        std::mt19937 gen(seed);
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (int64_t left = size; left > 0;) {
            for (auto& ch : block) ch = static_cast<char>(gen());
            // The last block is cut to what is left: 2.5 MiB is written as 1, 1 and 0.5 MiB.
            const int64_t n = std::min<int64_t>(left, block.size());
            f.write(block.constData(), n);
            left -= n;
        }
        // Closed before its facts are read, so that buffered writes can't change the modification
        // time after the item has recorded it.
        f.close();
        const auto facts = ReadOnlyFile::info(path);
        VerifiedCopy::Item item;
        item.source = "DCIM/" + name;
        item.name = name;
        item.size = size;
        item.mtimeNs = facts ? facts->mtimeNs : 0;
        item.folder = "2025/Shoot/Cam";
        // The plan keeps its own copy; changing the returned item doesn't change what run()
        // copies.
        plan.items.push_back(item);
        plan.bytes += size;
        return item;
    }

    static VerifiedCopy::Rules rules() {
        VerifiedCopy::Rules r;
        // An empty optional means no objection to the source.
        r.source = [](const VerifiedCopy::Plan&) { return std::optional<VerifiedCopy::CopyError>(); };
        r.target = [](const VerifiedCopy::Plan&) { return true; };
        r.destination = [](const VerifiedCopy::Plan&, const QString& folder) { return folder.startsWith("2025/"); };
        return r;
    }

    VerifiedCopy::Report run(const VerifiedCopy::ProgressFn& progress = {}, VerifiedCopy::Tuning tuning = {},
                             TestFaults* faults = nullptr) {
        // Overwrites whatever the caller's tuning says; spaceCheck is the one switch for this.
        tuning.skipSpaceCheck = !spaceCheck;
        auto always = [](const VerifiedCopy::Progress&) { return true; };
        // Lives until runWith has returned, and then takes the faults away again, so they can't
        // leak into a later run.
        std::optional<VerifiedCopy::Seam::Install> installed;
        if (faults) installed.emplace(*faults);
        return VerifiedCopy::runWith(plan, true, false, checks, progress ? progress : always, tuning);
    }
    // Whether run() checks the target's free space first (its volumes are small).
    bool spaceCheck = false;
    // The checks of run(): rules() unless a test changes them.
    VerifiedCopy::Rules checks = rules();
    VerifiedCopy::Report run(TestFaults& faults) { return run({}, {}, &faults); }

    QString target(const QString& name) const { return drive + "/2025/Shoot/Cam/" + name; }

    // Hidden temporary copies anywhere on the drive.
    QStringList temporaries() const {
        QStringList found;
        // Without QDir::Hidden the iterator would pass over names that begin with a dot.
        QDirIterator it(drive, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            if (p.endsWith(".veskar-copy")) found << p;
        }
        return found;
    }

    static QString sameBytes(const QString& a, const QString& b) {
        const QString ha = Fingerprint::ofFile(a, std::nullopt), hb = Fingerprint::ofFile(b, std::nullopt);
        // Empty when the files match; otherwise a sentence naming both, so that a failed
        // comparison with an empty string explains itself.
        return ha == hb ? QString() : a + " differs from " + b;
    }
};

inline bool shell(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // False when the program can't start, crashes, exits with anything but 0 or takes over 30
    // seconds; in that last case the QProcess destructor kills it. The exit code means something
    // only after a normal exit, hence the order.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
