#include "CardFaults.h"

#include "VeskarCore/Copy/Plans.h"

// The copy options as the settings keep them are the ones a card's copy runs
// with, on real volumes: a plan made before the choice changed is not run.

// Camera XML companions switched on just before the copy is asked for: the
// plan held from before (the clips alone) is made again, and each clip's
// companion is copied beside it.
TEST_F(CardFaults, TheXMLChoiceJustMadeIsTheOneTheCopyRunsWith) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    for (int i = 1; i <= 3; ++i)
        write(card.mountPoint() + QStringLiteral("/DCIM/100TEST/CLIP%1.XML").arg(i),
              QStringLiteral("<clip n=\"%1\"/>").arg(i).toUtf8());
    {
        Catalog catalog(space.catalogPath());
        VerifiedCopy::setCopiesXML(false, catalog);
    }
    const Setup s = ready(card, work);
    ASSERT_FALSE(m().copyOptions().copiesXML());
    ASSERT_EQ(m().cards().values(&CardSession::copyPlan).at(s.card).items.size(), 3u) << "the clips alone";

    m().copyOptions().setCopiesXML(true);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());

    const QString folder = work.mountPoint() + u'/' + s.dest;
    EXPECT_EQ(filesUnder(folder), (QStringList{"CLIP1.MOV", "CLIP1.XML", "CLIP2.MOV", "CLIP2.XML", "CLIP3.MOV", "CLIP3.XML"}));
    for (int i = 1; i <= 3; ++i) {
        const QString name = QStringLiteral("CLIP%1.XML").arg(i);
        EXPECT_EQ(read(folder + u'/' + name), read(card.mountPoint() + "/DCIM/100TEST/" + name)) << name.toStdString();
    }
    EXPECT_FALSE(m().copyOutcomes().result()) << "every file was copied and checked";
    EXPECT_EQ(m().catalog().setting(VerifiedCopy::xmlSetting), "on");
}
