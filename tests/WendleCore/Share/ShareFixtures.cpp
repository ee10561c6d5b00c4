/*
 * Builds fully populated share records from fixed values: a client page, a shoot day, a share
 * state and a phone link. The shoot day is put together from the page, taking one media entry and
 * then the whole page as its board, so both hold the same picture under the same key. Fields the
 * constructors don't take are assigned afterwards, some by position in the element list, so the
 * order of the elements matters. The state and the phone link call ShareToken::make each time, so
 * a test should keep one record and not count on two calls being equal.
 */
#include "ShareFixtures.h"

using namespace wendle;

namespace ShareFixtures {

// Takes the top level only, without entering nested objects. The set lets a test compare the keys
// whatever order the document has them in.
std::set<std::string> keysOf(const JsonKit::Json& j) {
    std::set<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.insert(k);
    return keys;
}

ShareSnapshot fullPage() {
    using K = ShareElement::Kind;
    // The fractions used here (10.5, 120.25, 900.5, 7.5) are exact in binary, so a written and
    // reread page can be compared for equality without a tolerance.
    std::vector<ShareElement> elements{
        ShareElement(K::title, 0, 0, 800, 60, 0, std::nullopt, QStringLiteral("Harbour film"), std::nullopt,
                     std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt),
        ShareElement(K::heading, 0, 80, 800, 30, 0, QStringLiteral("Mood"), QStringLiteral("3"), std::nullopt,
                     std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0),
        ShareElement(K::box, 10.5, 120.25, 380, 90, 0, QStringLiteral("Notes"), QStringLiteral("one\ntwo"), false,
                     std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0),
        ShareElement(K::callSheet, 400, 120, 380, 90, 0, std::nullopt, std::nullopt, std::nullopt,
                     std::vector<ShareRow>{{QStringLiteral("Call"), QStringLiteral("07:00")}, {QString(), QString()}},
                     std::nullopt, std::nullopt, std::nullopt, 1),
        ShareElement(K::picture, 0, 220, 400, 300, 0, QStringLiteral("Dawn"), std::nullopt, std::nullopt, std::nullopt,
                     QStringLiteral("m:F00D.jpg|t1f0"), std::nullopt, std::nullopt, 1),
        ShareElement(K::video, 400, 220, 400, 225, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                     ShareMedia::videoName(QStringLiteral("/home/ana/Videos/take 3.mov")), std::nullopt, std::nullopt,
                     std::nullopt),
        ShareElement(K::card, -40, 900.5, 200, 120, 7.5, QStringLiteral("Sc 1"), QStringLiteral("Wide"), true,
                     std::vector<ShareRow>{{QStringLiteral("Lens"), QStringLiteral("35mm")}},
                     QStringLiteral("m:BEEF.gif"), QStringLiteral("shot"), QStringLiteral("https://example.org/a?b=c"), 2),
    };
    // The last element is the card and index 2 is the box: an element added at the end or before
    // the box would take these fields instead.
    elements.back().fill = QStringLiteral("none");
    elements.back().rich = RichText::fromPlain(QStringLiteral("Wide\nof the harbour"));
    elements[2].fill = QStringLiteral("#1D1D1F");

    ShareMediaTable media;
    // Each key must be the one its element names. The three entries cover one fingerprint, none,
    // and two.
    ShareMedia still(ShareMedia::Kind::picture, QStringLiteral("F00D.jpg"), 0.75, fp("still"), std::nullopt);
    still.edits = PictureEdits(1, false, std::vector<double>{0, 0, 1, 0.5});
    media.emplace(QStringLiteral("m:F00D.jpg|t1f0"), still);
    media.emplace(QStringLiteral("m:BEEF.gif"),
                  ShareMedia(ShareMedia::Kind::loop, QStringLiteral("BEEF.gif"), 1.5, std::nullopt, std::nullopt));
    // The key comes from the same call and path as in the video element; changing one path alone
    // would leave that element without an entry.
    media.emplace(ShareMedia::videoName(QStringLiteral("/home/ana/Videos/take 3.mov")),
                  ShareMedia(ShareMedia::Kind::video, QStringLiteral("/home/ana/Videos/take 3.mov"), 16.0 / 9,
                             fp("video"), fp("poster")));

    ShareSnapshot page(kBoard, QStringLiteral("Harbour"), QStringLiteral("Port Authority"), QStringLiteral("Ana Films"),
                       800, 1200.5, elements, media);
    page.pdf = fp("pdf");
    page.backdrop = QStringLiteral("#F4F1EA");
    page.dark = false;
    page.preview = fp("preview");
    page.logo = ShareLogo(2.5, fp("logo"), QStringLiteral("logo.png"));
    page.hideStudio = false;
    return page;
}

ShootDaySnapshot fullShootDay() {
    using Shot = ShootDaySnapshot::Shot;
    // The first shot has every text and a picture; the second has mostly empty strings, no picture
    // and both flags the other way round.
    std::vector<Shot> shots{
        Shot(kShot, QStringLiteral("1A"), QStringLiteral("Wide"), QStringLiteral("Wide shot"), QStringLiteral("Static"),
             QStringLiteral("24mm"), QStringLiteral("Ana"), true, false, QStringLiteral("m:F00D.jpg|t1f0")),
        Shot(QUuid("{AAAAAAAA-BBBB-4CCC-8DDD-000000000002}"), QStringLiteral("1B"), QString(), QString(), QString(),
             QString(), QString(), false, true, std::nullopt),
    };
    // The media table holds the key the first shot names, so fullPage must go on listing it for
    // the lookup to succeed.
    ShootDaySnapshot day(kBoard, QStringLiteral("Harbour"), QStringLiteral("Ana Films"),
                         {QStringLiteral("Day 1"), QStringLiteral("Day 2")},
                         {ShootDaySnapshot::Scene(kScene, QStringLiteral("Dawn"), QStringLiteral("Pier"),
                                                  QStringLiteral("Day 1"), shots)},
                         {{QStringLiteral("m:F00D.jpg|t1f0"), fullPage().media.at(QStringLiteral("m:F00D.jpg|t1f0"))}});
    day.board = fullPage();
    // Unlike the page's logo, this one has a source and no fingerprint, so both forms are covered.
    day.logo = ShareLogo(2.5, std::nullopt, QStringLiteral("logo.png"));
    day.hideStudio = true;
    day.preview = fp("list preview");
    return day;
}

ShareState fullState() {
    ShareState s(ShareOptions(false, true, true, QStringLiteral("correct horse")));
    // Times run forward from the link's own: published after 87 seconds, opened after 587 and
    // 1,587, answered after 2,587 and 3,587, revoked after 9,587.
    ShareLink link(kLink, ShareToken::make(), at(1773480413));
    link.revoked = at(1773490000);
    link.opens = {at(1773481000), at(1773482000)};
    // The first reply's words contain angle brackets, which must come back unchanged; the second
    // reply has an empty name and empty words.
    link.replies = {ShareReply(ShareReply::Kind::approved, QStringLiteral("Bo"), QStringLiteral("<b>Yes</b>"),
                               at(1773483000)),
                    ShareReply(ShareReply::Kind::changes, QString(), QString(), at(1773484000))};
    // Repeats the two times of opens, once with a device and once without.
    link.openings = std::vector<ShareOpening>{ShareOpening(at(1773481000), ShareOpening::Device::phone),
                                              ShareOpening(at(1773482000), std::nullopt)};
    s.link = link;
    s.published = at(1773480500);
    s.sentVersion = QStringLiteral("v1");
    s.pdf = fp("pdf");
    s.pdfVersion = QStringLiteral("v1");
    s.preview = fp("preview");
    return s;
}

PhoneLink fullPhoneLink() {
    PhoneLink l(ShareToken::make(), at(1773480413));
    l.revoked = at(1773490000);
    l.sent = at(1773485000);
    l.applied = 0;
    l.sentVersion = QStringLiteral("ab12");
    return l;
}

}  // namespace ShareFixtures
