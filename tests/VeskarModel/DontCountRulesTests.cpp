#include "Harness.h"

#include "VeskarModel/Cards/CopyOutcomes.h"
#include "VeskarModel/Settings/DontCountHost.h"
#include "VeskarModel/Settings/DontCountRules.h"

#include <QPromise>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <exception>
#include <functional>
#include <memory>

// The don't-count rules driven alone, through a host that stands in for the
// model over a real catalog file: a rule is kept at once, the cards are read
// again only after its write, and a rule the catalog could not store is taken
// back and told once. The model's own tests show the same from the views.

namespace {

class StandInDontCountHost final : public DontCountHost {
public:
    StandInDontCountHost() : catalog_(dir_.filePath(QStringLiteral("catalog.sqlite"))) {
        outcomes.setIgnoreCandidate(CopyOutcomes::IgnoreCandidate{"LRV", "CARD", 3});
    }
    ~StandInDontCountHost() { writes_.waitForDone(); }

    // The writes wait for the test: each runs on the writes' one thread once `go` is let go.
    Latch go;
    CopyOutcomes outcomes;  // the question about the card's kind of file, asked
    QList<Tasks::Task> chained;
    int recounts = 0;
    int settingsChanges = 0;
    QStringList told;  // what was being done, one per failure told

    Catalog& catalog() { return catalog_; }
    QThreadPool& writes() { return writes_; }

    const KeptSettings& keptSettings() const override { return kept_; }
    void changeKeptSettings(const std::function<void(KeptSettings&)>& edit) override {
        KeptSettings next = kept_;
        edit(next);
        if (next == kept_) return;
        kept_ = std::move(next);
        ++settingsChanges;
    }
    Tasks::Task writeSettingsLater(std::function<void(Catalog&)> write) override {
        return QtConcurrent::run(&writes_, [this, write = std::move(write)] {
            go.wait();
            write(catalog_);
        });
    }
    // The rules tell their own failures: nothing of theirs is written here.
    Tasks::Task keepSettingLater(std::function<void(Catalog&)>) override {
        ADD_FAILURE() << "a rule written as a setting that tells its own failure";
        return Tasks::done();
    }
    CopyOutcomes& copyOutcomes() override { return outcomes; }
    void tellFailure(const std::exception_ptr&, const QString& doing, ModelMessage) override { told << doing; }
    Tasks::Task addToChain(std::function<Tasks::Task()> work, const std::optional<QString>&) override {
        chained << work();
        return chained.back();
    }
    void recountCards() override { ++recounts; }

private:
    QTemporaryDir dir_;
    Catalog catalog_;
    KeptSettings kept_;
    QThreadPool writes_;
};

}  // namespace

TEST(DontCountRulesAlone, ARuleIsKeptAtOnceTheCardsReadAfterItsWriteAndOneNotStoredIsTakenBack) {
    StandInDontCountHost host;
    host.writes().setMaxThreadCount(1);
    DontCountRules rules(host, host.writes());

    rules.dontCount(".lrv");
    EXPECT_EQ(rules.ignoredExtensions(), QStringList{"LRV"}) << "kept at once, as the catalog stores it";
    EXPECT_FALSE(host.outcomes.ignoreCandidate().has_value()) << "the question about the card's kind of file is answered";
    EXPECT_EQ(host.recounts, 1);
    ASSERT_EQ(host.chained.size(), 1);
    EXPECT_FALSE(host.chained[0].isFinished()) << "the chain's next reads wait for the write";
    host.go.open();
    ASSERT_TRUE(finished(host.chained[0]));
    EXPECT_TRUE(host.catalog().ignoreRules().contains("LRV"));

    // The table went: taking the rule away can't be stored, so it stays, and the user is told once.
    host.catalog().exec(QStringLiteral("DROP TABLE ignore_rules"));
    rules.countAgain("lrv");
    ASSERT_TRUE(finished(host.chained.back()));
    ASSERT_TRUE(runUntil([&] { return !host.told.isEmpty(); }));
    EXPECT_EQ(rules.ignoredExtensions(), QStringList{"LRV"}) << "a change that could not be stored is not kept";
    EXPECT_EQ(host.told, QStringList{"keeping the file type LRV that doesn't count"});
    EXPECT_EQ(host.recounts, 2);
    EXPECT_EQ(host.settingsChanges, 3) << "added, taken away, put back";
}

// Asked again for a kind of file that already doesn't count (the card's page
// shows its files until the card is read again), a write the catalog refuses
// leaves the rule as it was: still listed, so it can be taken back, as the
// catalog still holds it.
TEST(DontCountRulesAlone, ARuleAskedForAgainAndNotStoredStaysListed) {
    StandInDontCountHost host;
    host.writes().setMaxThreadCount(1);
    host.go.open();
    DontCountRules rules(host, host.writes());
    rules.dontCount("LRV");
    ASSERT_TRUE(finished(host.chained.back()));
    ASSERT_TRUE(host.catalog().ignoreRules().contains("LRV"));

    host.catalog().exec(QStringLiteral("CREATE TRIGGER refused BEFORE INSERT ON ignore_rules "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    rules.dontCount("lrv");
    ASSERT_TRUE(finished(host.chained.back()));
    ASSERT_TRUE(runUntil([&] { return !host.told.isEmpty(); }));
    EXPECT_TRUE(host.catalog().ignoreRules().contains("LRV"));
    EXPECT_EQ(rules.ignoredExtensions(), QStringList{"LRV"}) << "the rule the catalog holds went from the list";
}
