/*
 * Checks which state the menu bar item takes over the plugged-in cards, how far its progress
 * stands, and the rounded percentage with its texts. The first test drives one running model: for
 * each table row it empties what the row before left, plugs in the row's cards with their check,
 * copy, reading and busy line, and asks the summary for its state. The other tests call the
 * fraction and the texts directly, without a model.
 */
#include "Harness.h"

namespace {

class TrayState : public ModelFixture {};

// One plugged-in card's situation, as the table below writes it.
struct TrayCard {
    QString result;  // "" none, "green", "red", "grey", "reading", "checking", "checking+red"
    std::optional<std::pair<int64_t, int64_t>> copy;     // bytes done, total
    std::optional<std::pair<int64_t, int64_t>> reading;  // files done, total
    std::optional<QString> busy;
    std::optional<ModelRecords::FileCount> busyCount;  // how far the busy line's work has come
};

// A word without a branch of its own gives one green file, which is how "green" works. The status
// is set on f before f is copied into the list; a change to f after that would not reach the
// result.
Check1Result resultOf(const QString& kind, const QString& id) {
    Check1Result r;
    r.cardUUID = id;
    r.targetPluggedIn = true;
    Check1Result::File f;
    f.path = "DCIM/A.MOV";
    f.status = Status::green;
    // Grey keeps its green file in the list, so the wait for the working drive alone has to keep
    // the card from counting as backed up.
    if (kind == "grey") {
        r.waiting = Check1Result::Waiting::workingDrive;
        r.files.push_back(f);
        return r;
    }
    if (kind == "reading") {
        r.waiting = Check1Result::Waiting::reading;
        return r;
    }
    if (kind == "red") f.status = Status::red;
    r.files.push_back(f);
    if (kind.startsWith("checking")) {
        // Both files are red while still being checked. The "checking" rows hold one green file
        // and these two, and expect progress: a red that is still being checked must not count as
        // missing.
        for (int i = 0; i < 2; ++i) {
            Check1Result::File c = f;
            c.path = QStringLiteral("DCIM/C%1.MOV").arg(i);
            c.status = Status::red;
            c.checking = true;
            r.files.push_back(c);
        }
        if (kind == "checking+red") r.files.front().status = Status::red;  // not being checked
    }
    return r;
}

MenuBarState progress(double f) { return MenuBarState::progress(f); }

// The state over the plugged-in cards: red wins over progress, progress is the
// mean of the cards in progress, green only when every card is, else plain.
TEST_F(TrayState, StateOverThePluggedInCards) {
    AppModel& m = start();
    // Fields a row leaves out are empty optionals. Copies at 20 and 61 of 100 give (0.2 + 0.61) /
    // 2 = 0.405. A copy at 1 of 2 beats a reading at 3 of 12, so 0.5 and not 0.25. A count of 9 of
    // 4 is capped at 1.
    const struct {
        const char* name;
        std::vector<TrayCard> cards;
        MenuBarState state;
    } cases[] = {
        {"no card", {}, MenuBarState::plain()},
        {"two green", {{"green"}, {"green"}}, MenuBarState::backed()},
        {"green and grey", {{"green"}, {"grey"}}, MenuBarState::plain()},
        {"green and unknown", {{"green"}, {""}}, MenuBarState::plain()},
        {"red and copying", {{"red"}, {"green", std::pair<int64_t, int64_t>{1, 4}}}, MenuBarState::missing()},
        {"two copies", {{"", std::pair<int64_t, int64_t>{20, 100}}, {"", std::pair<int64_t, int64_t>{61, 100}}},
         progress(0.405)},
        {"copy of nothing", {{"", std::pair<int64_t, int64_t>{0, 0}}}, progress(0)},
        {"copy wins over reading", {{"reading", std::pair<int64_t, int64_t>{1, 2}, std::pair<int64_t, int64_t>{3, 12}}},
         progress(0.5)},
        {"waiting for reading", {{"reading", {}, std::pair<int64_t, int64_t>{3, 12}}}, progress(0.25)},
        {"reading of none counted falls to the busy line's count",
         {{"reading", {}, std::pair<int64_t, int64_t>{0, 0}, QStringLiteral("Reading 1 of 4 files"),
           ModelRecords::FileCount{1, 4}}},
         progress(0.25)},
        {"only checking", {{"checking", {}, {}, QStringLiteral("Checking…"), ModelRecords::FileCount{9, 4}}}, progress(1)},
        // The numbers in a drive's name are no count: the check counts nothing yet.
        {"checking against a drive named with numbers",
         {{"checking", {}, {}, QStringLiteral("Checking against Disk 2 of 4…")}}, progress(0)},
        {"reading beside a drive named with numbers",
         {{"reading", {}, std::pair<int64_t, int64_t>{0, 0}, QStringLiteral("Checking against Disk 2 of 4…"),
           ModelRecords::FileCount{3, 4}}},
         progress(0.75)},
        {"checking beside a red file is red", {{"checking+red"}}, MenuBarState::missing()},
        {"busy without a result", {{"", {}, {}, QStringLiteral("Looking at the card…")}}, progress(0)},
        {"busy beside a finished check is not progress",
         {{"green", {}, {}, QStringLiteral("3 of 4"), ModelRecords::FileCount{3, 4}}}, MenuBarState::backed()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DriveRecord> drives;
        // All rows share the one model, so a mount, check, copy, reading or busy line left
        // standing would leak into the next row's state. The drive records need no clearing, as
        // they are replaced whole further down.
        StandInDrives::mounts(m).clear();
        clearCardValues(m, &CardSession::dropCheck1);
        clearCardValues(m, &CardSession::dropCopying);
        clearCardValues(m, &CardSession::dropReading);
        StandInDrives::busy(m).clear();
        for (size_t i = 0; i < c.cards.size(); ++i) {
            const TrayCard& card = c.cards[i];
            const QString id = QStringLiteral("CARD%1").arg(i);
            drives.push_back(CatalogRows::drive(id, id, DriveRole::card));
            StandInDrives::mounts(m)[id] = "/media/" + id;
            // An empty word sets no check at all: this is the card nothing is known about, which
            // keeps a green neighbour from giving the backed state.
            if (!card.result.isEmpty()) setCheck(m, id, resultOf(card.result, id));
            if (card.copy) {
                VerifiedCopy::Progress p;
                p.bytesDone = card.copy->first;
                p.bytesTotal = card.copy->second;
                m.openCard(id).setCopying(p);
            }
            if (card.reading) m.openCard(id).setReading({card.reading->first, card.reading->second});
            // The count is handed over beside the text, so a row can show "2 of 4" in the line,
            // give no count and expect 0.
            if (card.busy) m.openDrive(id).setBusy(*card.busy, card.busyCount);
        }
        // An unplugged card never counts.
        drives.push_back(CatalogRows::drive("GONE", "Gone", DriveRole::card));
        // It is red but has no mount. Were it counted, the rows that expect plain, backed or
        // progress would come out as missing.
        setCheck(m, "GONE", resultOf("red", "GONE"));
        StandInDrives::records(m) = drives;
        const MenuBarState got = m.summary().menuBarState();
        EXPECT_EQ(got.kind(), c.state.kind());
        EXPECT_NEAR(got.fraction(), c.state.fraction(), 1e-9);
    }
}

// A total of zero or less gives 0 instead of being divided by, and 7 of 5 gives 1, not 1.4.
TEST(TrayBusyText, CountCappedAtOne) {
    const struct {
        const char* name;
        std::optional<ModelRecords::FileCount> count;
        double fraction;
    } cases[] = {
        {"none", std::nullopt, 0},
        {"nothing done", ModelRecords::FileCount{0, 12}, 0},
        {"a quarter", ModelRecords::FileCount{3, 12}, 0.25},
        {"more done than counted", ModelRecords::FileCount{7, 5}, 1},
        {"of nothing", ModelRecords::FileCount{5, 0}, 0},
        {"a negative total", ModelRecords::FileCount{1, -4}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(CardSummary::busyFraction(c.count), c.fraction);
    }
}

// Rounding to steps of 2.5 % and the texts of each state.
TEST(TrayStateTexts, RoundingTooltipsAndLabels) {
    // 0.405 is 16.2 steps of 0.025, so it goes to step 16, which is 0.4. 0.0125 is half a step and
    // goes up to 0.025, whose 2.5 % is shown as 2%. Values below 0 or above 1 end at that bound.
    const struct {
        MenuBarState state;
        double rounded;
        QString tip, label;
    } cases[] = {
        {progress(0.405), 0.4, "Checking… 40%", "Veskar: checking a card"},
        {progress(0.425), 0.425, "Checking… 42%", "Veskar: checking a card"},
        {progress(0.0125), 0.025, "Checking… 2%", "Veskar: checking a card"},
        {progress(1.3), 1.0, "Checking… 100%", "Veskar: checking a card"},
        {progress(-0.2), 0, "Checking… 0%", "Veskar: checking a card"},
        {MenuBarState::plain(), 0, "Veskar", "Veskar"},
        {MenuBarState::missing(), 0, "A card has files that aren't on your working drive",
         "Veskar: a card has files that aren't backed up"},
        {MenuBarState::backed(), 0, "Backed up", "Veskar: every card is backed up"},
    };
    for (const auto& c : cases) {
        const MenuBarState r = c.state.rounded();
        SCOPED_TRACE(c.tip.toStdString());
        EXPECT_EQ(r.kind(), c.state.kind());
        EXPECT_DOUBLE_EQ(r.fraction(), c.rounded);
        EXPECT_EQ(r.toolTip(), c.tip);
        EXPECT_EQ(r.spokenLabel(), c.label);
    }
    // Every step's percentage is the whole part of k × 2.5, never one below.
    for (int k = 0; k <= 40; ++k) {
        const MenuBarState step = progress(k / 40.0).rounded();
        // The expected value is worked out in whole numbers, so no floating-point error can pull
        // it down: k = 17 gives 425 / 10 = 42.
        EXPECT_EQ(step.toolTip(), QStringLiteral("Checking… %1%").arg(k * 25 / 10)) << k;
    }
}

}  // namespace
