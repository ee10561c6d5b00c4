// One verdict for the card page: the file table's group lines and the header's
// ring say what the card's verdict says, never the opposite.
#include "Application.h"

#include "VeskarCore/Status/CardStates.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarCore/Status/CardVerdict.h"
#include "VeskarUI/CardPage/CardRows.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class OneVerdict : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }
};

// While every missing file is being fingerprint-checked, the header says
// "Checking…" and the table beside it must not say the files are to copy.
TEST_F(OneVerdict, WhileCheckingTheTableSaysCheckingAsTheHeaderDoes) {
    const auto all = CardStates::states();
    for (const char* state : {"checking all", "checking one"}) {
        SCOPED_TRACE(state);
        const Check1Result& r = all.at(state);
        ASSERT_EQ(CardVerdicts::of(r), CardVerdict::checking);
        EXPECT_TRUE(Summary::cardHeadline(CardVerdicts::of(r), r).startsWith("Checking"));
        for (const CardRows::Row& row : CardRows::rows(r)) {
            if (row.status != Status::red) continue;
            EXPECT_FALSE(row.statusText.contains("to copy")) << row.statusText.toStdString();
            EXPECT_TRUE(row.statusText.contains("checking fingerprints")) << row.statusText.toStdString();
        }
    }
    // A card with a file still to copy keeps counting it.
    const Check1Result& toCopy = all.at("to copy, some checking or waiting");
    bool counted = false;
    for (const CardRows::Row& row : CardRows::rows(toCopy)) counted |= row.statusText.contains("to copy");
    EXPECT_TRUE(counted);
}

QColor ringAt(const QImage& image, double turn) {
    const double a = turn * 2 * M_PI;
    const double r = 26 - 2.5;
    return image.pixelColor(qRound(26 + std::sin(a) * r - 0.5), qRound(26 - std::cos(a) * r - 0.5));
}

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40 && a.alpha() > 200;
}

// A ring of everything copied is whole and green: safe, remembered, and a
// copy only on this computer too, whose computer in the ring says where (its
// title and detail say there is one copy, so not to format yet). A ring of files to copy is red
// where they are missing.
TEST_F(OneVerdict, TheRingOfEverythingCopiedIsGreen) {
    const struct {
        const char* what;
        HeaderRing::Kind kind;
        QColor want;
    } cases[] = {
        {"only on this computer", HeaderRing::OnlyOnComputer{}, Look::statusGreen()},
        {"safe", HeaderRing::Safe{}, Look::statusGreen()},
        {"remembered", HeaderRing::Remembered{}, Look::statusGreen()},
        {"all to copy", HeaderRing::ToCopy{3, 0.0}, Look::statusRed()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeaderRing ring(c.kind);
        const QImage image = ring.grab().toImage();
        for (double t : {0.1, 0.4, 0.8}) EXPECT_TRUE(near(ringAt(image, t), c.want)) << t;
    }
}

}  // namespace
