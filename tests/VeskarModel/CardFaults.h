#pragma once
// Copies of a card on real volumes that meet faults, the fixture: a card of
// three clips beside a working drive with a project folder, the model started
// and the copy planned, and what the tests ask of the drive afterwards.
#include "CardFixture.h"

#include "VeskarModel/CardSummary.h"

#include <QProcess>
#include <QPromise>

class CardFaults : public Cards {
protected:
    static constexpr int clipSize = 2000000;

    // Takes the volume away at once although the copy still has files open on it,
    // as pulling it out would: what is open stays readable, nothing new opens.
    static bool pullOut(const QString& mount) {
        QProcess p;
        p.start(QStringLiteral("umount"), {QStringLiteral("-l"), mount});
        return p.waitForFinished(10000) && p.exitCode() == 0;
    }

    AppModel& m() { return model(); }

    // A card with three clips and a working drive with a project folder for
    // them; the model started, the card checked and its copy planned.
    using Setup = CardBeside;
    Setup ready(MountedVolume& card, MountedVolume& work) {
        const Setup s = catalogueCardBeside(card, work, clipSize);
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle(), 30000));
        rememberFolder(m, s.card, s.work, s.dest);
        m.openCard(s.card).recheck();
        EXPECT_TRUE(finished(m.idle(), 30000));
        EXPECT_TRUE(m.cards().values(&CardSession::copyPlan).contains(s.card));
        return s;
    }

    // Starts the card's copy, slowed, and waits until it copies its second clip.
    bool copyUntilSecondClip(const QString& card) {
        copyPace = 0.05;
        model().card(card)->copy(false);
        return runUntil([&] { return model().cards().values(&CardSession::copying).contains(card) && model().cards().values(&CardSession::copying).at(card).file >= 2; },
                        30000);
    }

    // The copy asked for is accepted or refused once the drive's room was looked at off the GUI thread.
    bool copyEnds() {
        return finished(model().idle(), 60000) && runUntil([&] { return model().cards().values(&CardSession::copying).empty(); }, 60000) &&
               finished(model().idle(), 60000);
    }

    // Copies the card in full, sees it safe, and pulls it out. Call it
    // under ASSERT_NO_FATAL_FAILURE.
    void copyAndPullOut(MountedVolume& volume, const QString& card) {
        m().card(card)->copy(false);
        ASSERT_TRUE(copyEnds());
        ASSERT_EQ(askCard(m().card(card), &CardSession::verdict), CardVerdict::safe);
        ASSERT_TRUE(pullOut(volume.mountPoint()));
        emit events().unmounted(volume.mountPoint());
        ASSERT_TRUE(finished(m().idle(), 30000));
    }

    // Copies the card in full while what follows the copy (the copies
    // catalogued, the card read again) waits behind ahead, a job the test holds.
    bool copyHeldBeforeFollowUp(const QString& card, QPromise<void>& ahead) {
        ahead.start();
        m().card(card)->copy(false);
        if (!runUntil([&] { return m().cards().values(&CardSession::copying).contains(card); }, 30000)) return false;
        m().addToChain([&ahead] { return ahead.future(); });
        return runUntil([&] { return m().cards().values(&CardSession::copying).empty(); }, 60000);
    }

    // The card pulled out, seen gone by the model, and put back at the same
    // place, not yet told of.
    bool pullOutAndRemount(MountedVolume& volume, const QString& card) {
        if (!pullOut(volume.mountPoint())) return false;
        emit events().unmounted(volume.mountPoint());
        return runUntil([&] { return mountedAt(m(), card) == nullptr; }, 30000) && volume.volume->remount();
    }

    // Copy, asked for again, plans nothing, asks nothing and copies nothing.
    // Call it under ASSERT_NO_FATAL_FAILURE.
    void expectCopyAskedInVain(const Setup& s) {
        ASSERT_TRUE(runUntil([&] { return !askCard(m().card(s.card), &CardSession::copyPlanning); }, 30000));
        EXPECT_FALSE(m().copyOutcomes().clashes()) << "asked about the files the copy just wrote";
        EXPECT_FALSE(m().cards().values(&CardSession::copying).contains(s.card));
    }

    // Once the copy's follow-up ran: the three clips copied once, whole, and the card safe.
    void expectCopiedOnceAndSafe(const Setup& s, MountedVolume& work) {
        ASSERT_TRUE(copyEnds());
        EXPECT_FALSE(m().copyOutcomes().clashes());
        EXPECT_EQ(onlyWholeClips(work.mountPoint() + u'/' + s.dest), (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
        EXPECT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    }

    // Each name under the project folder is catalogued with its fingerprint.
    void expectCatalogued(const Setup& s, const QStringList& names) {
        for (const QString& name : names) {
            const std::optional<FileRecord> row = m().catalog().file(s.work, s.dest + u'/' + name);
            ASSERT_TRUE(row) << name.toStdString();
            EXPECT_TRUE(row->hash && !row->hash->isEmpty()) << name.toStdString();
        }
    }

    // The card is not called safe, with this many files red.
    void expectNotSafe(const QString& card, int red, const char* why) {
        const Check1Result& result = m().cards().values(&CardSession::check1).at(card);
        EXPECT_NE(Summary::cardHeadline(askCard(m().card(card), &CardSession::verdict).value(), result),
                  QString("Safe to format"));
        EXPECT_EQ(result.redCount(), red) << why;
    }

    // The card's busy lines as they change while its copy runs to its end and the model settles.
    std::vector<std::optional<QString>> busyLinesOfCopy(const QString& card) {
        std::vector<std::optional<QString>> lines;
        QObject watching;
        QObject::connect(&m(), &AppModel::changed, &watching, [&](AppModel::Field field) {
            if (field != AppModel::Field::busy) return;
            const std::optional<QString> line = busyLine(m(), card);
            if (lines.empty() || lines.back() != line) lines.push_back(line);
        });
        m().card(card)->copy(false);
        EXPECT_TRUE(copyEnds());
        EXPECT_TRUE(finished(m().idle(), 30000));
        return lines;
    }

    // Names under the folder on the drive; each must hold the card's clip of that name, whole.
    static QStringList onlyWholeClips(const QString& folder) {
        const QStringList there = filesUnder(folder);
        for (const QString& name : there) {
            EXPECT_FALSE(name.startsWith(u'.')) << "a temporary file was left: " << name.toStdString();
            const int n = name.mid(4, 1).toInt();
            EXPECT_EQ(read(folder + u'/' + name), bytes(clipSize, quint32(n))) << name.toStdString();
        }
        return there;
    }
};
