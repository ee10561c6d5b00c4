#include "Harness.h"

#include "VeskarCore/Folders/ProjectDays.h"
#include "VeskarModel/Drives/KnownDrives.h"
#include "VeskarModel/Shoots/SheetFacts.h"
#include "VeskarModel/Shoots/SheetFactsHost.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

// What the shoot sheets show, driven alone through a host that stands in for
// the rest of the program over a real catalog: a layout saved while a read
// is on its way outlasts what the read found, and a read still on its way
// when the facts go lands nowhere. The sheets' own tests show them end to end.

namespace {

class StandInSheetHost final : public SheetFactsHost {
public:
    StandInSheetHost() : catalog_(dir_.filePath(QStringLiteral("catalog.sqlite"))) {}
    ~StandInSheetHost() { pool_.waitForDone(); }

    Catalog& catalog() const override { return catalog_; }
    QThreadPool& userPool() override { return pool_; }
    std::optional<DriveRecord> target(const std::optional<QString>&) const override { return std::nullopt; }
    std::optional<QString> mountOf(const QString&) const override { return std::nullopt; }
    std::optional<QString> cardFilingDay(const QString&, const CardMedia&, const AddToShoot::Shoot&,
                                         const AddToShoot::Days&) const override {
        return std::nullopt;
    }

    // The reads asked for have read the catalog; their landings wait for this thread's turn.
    void letReadsRun() { pool_.waitForDone(); }

private:
    QTemporaryDir dir_;
    mutable Catalog catalog_;
    QThreadPool pool_;
};

const QString sheetDrive = QStringLiteral("W1");

FolderTemplate sheetLayout(NewShoot::DateStyle style) { return FolderTemplate::classic(style); }

}  // namespace

// The set-up saves a layout after two reads have read the older one but
// before they land: the saved layout is held at once and stays, and what the
// add-to sheet plans with is read again with it.
TEST(SheetFactsAlone, ALayoutSavedWhileReadsAreOnTheirWayOutlastsWhatTheyRead) {
    const FolderTemplate before = sheetLayout(NewShoot::DateStyle::ddmmyy);
    const FolderTemplate saved = sheetLayout(NewShoot::DateStyle::iso);
    ASSERT_FALSE(before == saved);
    StandInSheetHost host;
    KnownDrives known;
    SheetFacts facts(host, known);
    int changes = 0;
    QObject::connect(&facts, &SheetFacts::changed, [&] { ++changes; });
    const AddToShoot::Shoot shoot{QStringLiteral("Acme"), QStringLiteral("Launch"), QStringLiteral("Clients/Acme/Launch")};

    before.save(sheetDrive, host.catalog());
    const Tasks::Task read = facts.readSheetFacts(sheetDrive);
    const Tasks::Task addTo = facts.readAddToFacts(sheetDrive, shoot);
    host.letReadsRun();
    EXPECT_FALSE(facts.driveLayout(sheetDrive)) << "nothing is held before a read lands";

    saved.save(sheetDrive, host.catalog());
    facts.layoutSaved(sheetDrive, saved);
    EXPECT_EQ(facts.driveLayout(sheetDrive), saved) << "held at once";
    EXPECT_EQ(changes, 1);

    ASSERT_TRUE(finished(read));
    ASSERT_TRUE(finished(addTo));
    EXPECT_EQ(facts.driveLayout(sheetDrive), saved) << "the read begun before the save gave way";
    ASSERT_TRUE(facts.addToFacts(sheetDrive, shoot));
    EXPECT_EQ(facts.addToFacts(sheetDrive, shoot)->layout, saved) << "read again once the save made it old";
    ASSERT_TRUE(facts.cameraNames());
    EXPECT_TRUE(facts.cameraNames()->isEmpty());
}

// The facts go while their read is on its way: it never lands (nothing is
// held, nothing is told) and its task ends.
TEST(SheetFactsAlone, AReadOnItsWayWhenTheFactsGoLandsNowhere) {
    StandInSheetHost host;
    KnownDrives known;
    auto facts = std::make_unique<SheetFacts>(host, known);
    int changes = 0;
    QObject::connect(facts.get(), &SheetFacts::changed, [&] { ++changes; });
    sheetLayout(NewShoot::DateStyle::ddmmyy).save(sheetDrive, host.catalog());

    const Tasks::Task read = facts->readSheetFacts(sheetDrive);
    const Tasks::Task layouts = facts->readLayouts({sheetDrive}, [&] { ++changes; });
    host.letReadsRun();
    facts.reset();

    EXPECT_TRUE(finished(read));
    EXPECT_TRUE(finished(layouts));
    EXPECT_EQ(known.find(sheetDrive), nullptr);
    EXPECT_EQ(changes, 0);
}

// The new-project sheet's projects for a card of 1 January: the client's
// projects of that year, then the one of several days begun on 31 December,
// which runs on into it; a project of the year before that ended earlier is
// not offered.
TEST(SheetFactsAlone, ProjectsOfANewYearsDayCardTakeInTheOneRunningOnFromDecember) {
    StandInSheetHost host;
    KnownDrives known;
    SheetFacts facts(host, known);
    sheetLayout(NewShoot::DateStyle::ddmmyy).save(sheetDrive, host.catalog());
    QTemporaryDir drive;
    for (const char* folder : {"2026/Client work/Acme/31.12.26 Gala", "2026/Client work/Acme/20.12.26 Party",
                               "2027/Client work/Acme/01.01.27 Brunch"})
        ASSERT_TRUE(QDir().mkpath(drive.filePath(QString::fromUtf8(folder))));
    ProjectDays::record(QStringLiteral("2026/Client work/Acme/31.12.26 Gala"), QStringLiteral("2026-12-31"), 1,
                        host.catalog(), sheetDrive);

    QFuture<std::vector<NewShoot::ProjectEntry>> listed =
        facts.projects(sheetDrive, drive.path(), QStringLiteral("Acme"), QDate(2027, 1, 1));
    listed.waitForFinished();
    QStringList names;
    for (const NewShoot::ProjectEntry& p : listed.result()) names << p.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("01.01.27 Brunch"), QStringLiteral("31.12.26 Gala")}));
}
