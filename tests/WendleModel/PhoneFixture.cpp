/*
 * Fills board 1 with a small shot list on top of the share-send fixture and holds the steps the
 * phone tests share. The base set-up runs first, since the stored frame and the model update need
 * what it makes. A test that starts from an online link calls online1(), and one that checks
 * progress calls followSteps() before the send it watches.
 */
#include "PhoneFixture.h"

using namespace wendle;

namespace WendleHarness {

void PhoneTest::SetUp() {
    ShareSendTest::SetUp();
    frame = storedPicture(640, 480, qRgb(40, 120, 200));
    model->update(id(1), [&](Board& b) {
        Shot one;
        one.id = id(101);
        one.number = QStringLiteral("1");
        one.summary = QStringLiteral("Boat leaves the pier");
        one.frame = MediaItem(id(201), frame, 4.0 / 3, std::nullopt, false);
        // Copied before its id, number and summary change, so both shots hold one and the same
        // media item.
        Shot two = one;
        two.id = id(102);
        two.number = QStringLiteral("2");
        two.summary = QStringLiteral("Gulls");
        Shot three;
        three.id = id(103);
        three.number = QStringLiteral("3");
        ShotScene harbour;
        harbour.id = id(51);
        harbour.title = QStringLiteral("Harbour");
        harbour.day = QStringLiteral("Day 1");
        harbour.shots = {one, two};
        ShotScene town;
        town.id = id(52);
        town.title = QStringLiteral("Town");
        town.day = QStringLiteral("Day 2");
        town.shots = {three};
        b.scenes = {harbour, town};
    });
}

std::string PhoneTest::dayPath(int n) const {
    return "/api/shootdays/" + id(n).toString(QUuid::WithoutBraces).toUpper().toStdString();
}

void PhoneTest::online1() {
    phones().phoneLinkOn(id(1));
    ASSERT_EQ(finish(phones().sendToPhone(id(1), {})), std::nullopt);
    ASSERT_TRUE(phone()->sent.has_value());
    // Forgotten last, so that the counts in a test leave out the requests of this first send.
    standIn->forget();
}

void PhoneTest::followSteps() {
    QObject::connect(&phones(), &BoardPhones::changed, [this] {
        const auto it = phones().sending().find(key());
        if (it == phones().sending().end()) return;
        // The signal can come several times within one step, as when byte counts move, so a step
        // equal to the last one noted is passed over.
        if (steps.isEmpty() || steps.back() != it->second.step) steps << it->second.step;
    });
}

}  // namespace WendleHarness
