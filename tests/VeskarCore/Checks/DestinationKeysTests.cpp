/*
 * The text keys under which a group's destination is stored are checked in two ways: against
 * literal strings, so that rows already saved under plain names are still found, and by crossing
 * awkward camera names with days, kinds and targets to show that no two keys coincide. The older
 * form, which has no target part, must stay apart from the newer one as well.
 */
#include "VeskarCore/Checks/DestinationKeys.h"

#include "Support/Printers.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

Check1Result::Group group(const QString& camera, const QString& day = QStringLiteral("2024-05-02"),
                          MediaKind kind = MediaKind::photo) {
    Check1Result::Group g;
    g.camera = camera;
    g.day = day;
    g.kind = kind;
    return g;
}

}  // namespace

TEST(DestinationKeys, PlainNamesGiveTheKeysAsTheyAlwaysWere) {
    using namespace DestinationKeys;
    const struct {
        QString key;
        QString expected;
    } cases[] = {
        {destinationKey(destination, "C1", "W1", group("FX3")), "destination.C1.W1.FX3|2024-05-02|photo"},
        {destinationKey(setAside, "C1", "W1", group("FX3")), "guess.setAside.C1.W1.FX3|2024-05-02|photo"},
        {legacyDestinationKey("C1", group("FX3")), "destination.C1.FX3|2024-05-02|photo"},
        {destinationKey(destination, "C1", "W1", group("")), "destination.C1.W1.|2024-05-02|photo"},
        {destinationKey(destination, "C1", "W1", group("ZV-E10 II", "", MediaKind::sidecar)),
         "destination.C1.W1.ZV-E10 II||sidecar"},
        {destinationKey(destination, "C1", "W1", group("A|B", "2024-05-02", MediaKind::audio)),
         "destination.C1.W1.A|B|2024-05-02|audio"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.key, c.expected);
}

// Camera names come from the card; none of them may make two groups, or the
// older and the newer form, share a row.
TEST(DestinationKeys, NoCameraNameMakesTwoGroupsShareAKey) {
    using namespace DestinationKeys;
    // The names imitate the separators and the escapes themselves: "W1.FX3" could pass for a
    // target plus a camera, and "W1%2EFX3" for its escaped form. The last one imitates a whole
    // group part.
    const QStringList cameras = {"FX3",     "W1.FX3", "W1%2EFX3", "W1%252EFX3", "a.b", "a%2Eb",
                                 "a|b",     "a|b|c",  "",         ".",          "%",   "%25",
                                 "FX3|2024-05-02|photo"};
    const QStringList days = {"2024-05-02", "2024-05-03", ""};
    QSet<QString> keys;
    int made = 0;
    for (const QString& camera : cameras) {
        for (const QString& day : days) {
            for (MediaKind kind : MediaKinds::allCases) {
                const Check1Result::Group g = group(camera, day, kind);
                for (const QString& target : {QStringLiteral("W1"), QStringLiteral("W2")}) {
                    keys.insert(destinationKey(destination, "C1", target, g));
                    ++made;
                }
                // The older form knows no target, so it is made once per group, giving three keys
                // per group with the two above.
                keys.insert(legacyDestinationKey("C1", g));
                ++made;
            }
        }
    }
    // A repeated key would leave the set smaller than the number of insertions.
    EXPECT_EQ(keys.size(), made) << "two groups, or an older and a newer row, share a key";

    // The case that made the escape necessary, spelled out.
    EXPECT_NE(legacyDestinationKey("C1", group("W1.FX3")), destinationKey(destination, "C1", "W1", group("FX3")));
    EXPECT_EQ(legacyDestinationKey("C1", group("W1.FX3")), "destination.C1.W1%2EFX3|2024-05-02|photo");
    // The percent sign is escaped along with the dot, and the new escape's own percent sign is not
    // escaped again: "%" gives "%25" and "." gives "%2E".
    EXPECT_EQ(groupPart(group("50%.x")), "50%25%2Ex|2024-05-02|photo");
}
