/*
 * Checks which card files count as originals and what reason goes with each decision, and how Sony
 * catalogues are parsed, without opening a real file. Paths go through FakeCard into classifyCard,
 * which asks for bytes, video facts or picture widths through callbacks answered from maps; a path
 * missing from a map comes back as unreadable. Each request is logged, so the tests can assert
 * both the decision and which files were consulted to reach it. The catalogue parser, the search
 * for Sony roots and the pairing of clips with XML files are called directly with literals. Reason
 * texts are compared word for word, so a change of wording in the rules has to be made here too.
 */
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Media/SonyMediaPro.h"
#include "Support/Printers.h"

#include <gtest/gtest.h>

#include <map>

using MediaRules::Decision;

namespace {

// Goes with a file that still counts, unlike the four texts below, which go with files that do
// not.
const QString kUnknown = "Veskar doesn't know this type of file, so it counts it to be safe";
const QString kSidecar = "Sidecar (optional)";
const QString kProxy = "Proxy (low-res preview file)";
const QString kNotMedia = "Not a photo, video or audio file";
const QString kThumb = "Thumbnail of a clip with the same name";

// A plain original counts and has no reason, so counts() differs from counts(kUnknown) although
// both files are counted.
Decision counts(std::optional<QString> reason = std::nullopt) { return {true, std::move(reason)}; }
// A file that is not counted has to say why, so the reason is not optional here.
Decision marked(const QString& reason) { return {false, reason}; }

// A card seen through the three reading functions, with a log of the calls.
struct FakeCard {
    // Looked up by exact spelling, so a key must have the same case as the path in the list given
    // to classify.
    std::map<QString, QByteArray> contents;
    // Pixel count first, then length in seconds, as in {3840 * 2160, 10.0}.
    std::map<QString, MediaRules::VideoFacts> videos;
    std::map<QString, int> widths;
    // One entry per request: "read ", "video " or "width " followed by the path. The entry is
    // written before the lookup, so requests that find nothing are logged too.
    QStringList calls;

    // The log is not cleared between runs. Tests that assert a request was not made therefore use
    // a card of their own, one per case where they loop.
    QHash<QString, Decision> classify(const QStringList& paths, const QSet<QString>& ignore = {}) {
        return MediaRules::classifyCard(
            paths, ignore,
            [this](const QString& p) -> std::optional<QByteArray> {
                calls << "read " + p;
                auto it = contents.find(p);
                // Wrapping the value in std::optional gives both branches a common type, since
                // nullopt and a bare QByteArray have none. A file present but empty would still
                // differ from one that cannot be read.
                return it == contents.end() ? std::nullopt : std::optional(it->second);
            },
            [this](const QString& p) -> std::optional<MediaRules::VideoFacts> {
                calls << "video " + p;
                auto it = videos.find(p);
                return it == videos.end() ? std::nullopt : std::optional(it->second);
            },
            [this](const QString& p) -> std::optional<int> {
                calls << "width " + p;
                auto it = widths.find(p);
                return it == widths.end() ? std::nullopt : std::optional(it->second);
            });
    }
};

// Only the paths in `want` are checked; further entries in `got` pass unnoticed, so a test that
// cares about the total compares the size itself. A failed ASSERT_TRUE leaves this helper but not
// the test that called it.
void expectDecisions(const QHash<QString, Decision>& got, const std::vector<std::pair<QString, Decision>>& want) {
    for (const auto& [path, d] : want) {
        ASSERT_TRUE(got.contains(path)) << path.toStdString();
        EXPECT_EQ(got.value(path).counts, d.counts) << path.toStdString();
        // An absent reason is turned into a visible word, so that it can be compared and printed
        // like any other text.
        EXPECT_EQ(got.value(path).reason.value_or("(none)").toStdString(), d.reason.value_or("(none)").toStdString())
            << path.toStdString();
    }
}

}  // namespace

// Only the last extension of the file name matters, in any case: archive.tar.mp4 is video,
// archive.mp4.tar is not.
TEST(MediaKinds, ExtensionAloneDecidesTheKind) {
    // `notMedia` splits MediaKind::other in two: types known to be no media, such as .txt, and
    // types nobody knows, such as .xyz. The classifier leaves out the first and counts the second.
    struct Case { const char* path; MediaKind kind; bool notMedia; };
    const Case cases[] = {
        {"C0001.MP4", MediaKind::video, false},
        {"c0001.mp4", MediaKind::video, false},
        {"Clip.Mp4", MediaKind::video, false},
        {"PRIVATE/M4ROOT/CLIP/C0001.MP4", MediaKind::video, false},
        {"archive.tar.mp4", MediaKind::video, false},
        {"IMG_0001.HEIC", MediaKind::photo, false},
        {"DSC00001.ARW", MediaKind::photo, false},
        {"ZOOM0001.WAV", MediaKind::audio, false},
        {"GX010001.LRV", MediaKind::sidecar, false},
        {"GX010001.THM", MediaKind::sidecar, false},
        {"DJI_0001.SRT", MediaKind::sidecar, false},
        {"C0001M01.XML", MediaKind::sidecar, false},
        {"notes.txt", MediaKind::other, true},
        {"INDEX.BDM", MediaKind::other, true},
        {"CLIP.JSON", MediaKind::other, true},
        {"movie.xyz", MediaKind::other, false},
        {"README", MediaKind::other, false},
        {"archive.mp4.tar", MediaKind::other, false},
        {"DCIM.MP4/readme", MediaKind::other, false},  // a folder's extension does not count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MediaRules::kind(c.path), c.kind) << c.path;
        // The tables hold upper-case extensions, so the extension is raised before the lookup;
        // without that a name like notes.txt would not be found.
        EXPECT_EQ(MediaRules::notMediaExtensions().contains(MediaRules::pathExtension(c.path).toUpper()), c.notMedia)
            << c.path;
    }
}

// Adding or removing an extension means changing the matching number in `sizes`, which is in the
// same order as `tables`.
TEST(MediaKinds, TablesHaveTheirSizesAndDoNotOverlap) {
    const std::vector<const QSet<QString>*> tables{&MediaRules::videoExtensions(), &MediaRules::photoExtensions(),
                                                   &MediaRules::audioExtensions(), &MediaRules::sidecarExtensions(),
                                                   &MediaRules::notMediaExtensions()};
    const std::vector<qsizetype> sizes{31, 41, 15, 7, 58};
    QSet<QString> all;
    qsizetype total = 0;
    for (size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i]->size(), sizes[i]) << i;
        // Lookups use the upper-case form, so an entry with a lower-case letter could not be found
        // that way.
        for (const QString& e : *tables[i]) EXPECT_EQ(e, e.toUpper());
        all.unite(*tables[i]);
        total += tables[i]->size();
    }
    // The union is as large as the sum (31 + 41 + 15 + 7 + 58 = 152) only if no extension stands
    // in two tables; a shared one would shrink the union and leave its kind to the order of the
    // checks.
    EXPECT_EQ(all.size(), total);
}

// Bin names have to match whole: a shorter "Recycle" or a longer "$RECYCLE.BIN2" is an ordinary
// folder. A leading dot makes a name hidden, and an empty name has none.
TEST(MediaKinds, HiddenNamesAndBinFolders) {
    for (const char* bin : {"$Recycle.Bin", "lost.dir", "System Volume Information", "RECYCLER", "Recycled"})
        EXPECT_TRUE(MediaRules::isBinFolder(bin)) << bin;
    for (const char* notBin : {"Recycle", "$RECYCLE.BIN2", "DCIM"}) EXPECT_FALSE(MediaRules::isBinFolder(notBin)) << notBin;
    EXPECT_TRUE(MediaRules::isHidden("._C0001.MP4"));
    EXPECT_TRUE(MediaRules::isHidden(".Trashes"));
    EXPECT_FALSE(MediaRules::isHidden("C0001.MP4"));
    EXPECT_FALSE(MediaRules::isHidden(""));
}

// LRV is of the sidecar kind like THM, yet it gets the proxy reason, so the kind alone does not
// settle the text. A name without an extension is treated like an unknown one and counted.
TEST(MediaRulesClassify, BaseDecisionsByExtension) {
    FakeCard card;
    const auto got = card.classify({"C0001.MP4", "C0001M01.XML", "notes.txt", "movie.xyz", "GX010001.LRV",
                                    "DJI_0001.LRF", "GX010001.THM", "ZOOM0001.WAV", "README"});
    EXPECT_EQ(got.size(), 9);
    expectDecisions(got, {{"C0001.MP4", counts()},
                          {"C0001M01.XML", marked(kSidecar)},
                          {"notes.txt", marked(kNotMedia)},
                          {"movie.xyz", counts(kUnknown)},
                          {"GX010001.LRV", marked(kProxy)},
                          {"DJI_0001.LRF", marked(kProxy)},
                          {"GX010001.THM", marked(kSidecar)},
                          {"ZOOM0001.WAV", counts()},
                          {"README", counts(kUnknown)}});
    // Extensions settle all nine files, so nothing is opened or measured.
    EXPECT_TRUE(card.calls.isEmpty());
}

// With no paths there is no catalogue to look for either, so even the read callback stays unused.
TEST(MediaRulesClassify, EmptyCardCallsNothing) {
    FakeCard card;
    EXPECT_TRUE(card.classify({}).isEmpty());
    EXPECT_TRUE(card.calls.isEmpty());
}

TEST(MediaRulesClassify, SonyFolderAndNameRulesWithoutACatalogue) {
    FakeCard card;
    // Inside a Sony root the S03 or T01 ending is enough: C0009S03.MP4 is marked with no C0009
    // clip in the list. Outside one it needs a partner: DCIM/C0002S03.MP4 is marked because
    // C0002.MOV lies beside it, while C0003S03.MP4 has none and counts.
    const auto got = card.classify({"PRIVATE/M4ROOT/CLIP/C0001.MP4", "PRIVATE/M4ROOT/SUB/C0001S03.MP4",
                                    "PRIVATE/M4ROOT/THMBNL/C0001T01.JPG", "PRIVATE/M4ROOT/GENERAL/x.BIN",
                                    "PRIVATE/M4ROOT/GENERAL/x.MP4", "PRIVATE/M4ROOT/SUB",
                                    "PRIVATE/M4ROOT/CLIP/C0009S03.MP4", "PRIVATE/M4ROOT/CLIP/C0009T01.JPG",
                                    "DCIM/C0002S03.MP4", "DCIM/C0003S03.MP4", "DCIM/C0002.MOV",
                                    "DCIM/C0002T01.JPG"});
    // A known non-media extension wins over the folder, so x.BIN and x.MP4 in GENERAL get
    // different reasons. A path that ends in SUB is a file of that name, not something inside the
    // folder, and counts as unknown.
    expectDecisions(got, {{"PRIVATE/M4ROOT/CLIP/C0001.MP4", counts()},
                          {"PRIVATE/M4ROOT/SUB/C0001S03.MP4", marked("Sony proxy folder")},
                          {"PRIVATE/M4ROOT/THMBNL/C0001T01.JPG", marked("Sony thumbnail folder")},
                          {"PRIVATE/M4ROOT/GENERAL/x.BIN", marked(kNotMedia)},
                          {"PRIVATE/M4ROOT/GENERAL/x.MP4", marked("Sony support folder")},
                          {"PRIVATE/M4ROOT/SUB", counts(kUnknown)},
                          {"PRIVATE/M4ROOT/CLIP/C0009S03.MP4", marked("Sony proxy (…S03.MP4)")},
                          {"PRIVATE/M4ROOT/CLIP/C0009T01.JPG", marked("Sony thumbnail (…T01.JPG)")},
                          {"DCIM/C0002S03.MP4", marked("Sony proxy (…S03.MP4)")},
                          {"DCIM/C0003S03.MP4", counts()},
                          {"DCIM/C0002T01.JPG", marked("Sony thumbnail (…T01.JPG)")}});
    EXPECT_EQ(card.calls, QStringList{});  // no MEDIAPRO.XML on the card: nothing read
}

// Entries are relative to the folder holding the catalogue: "./Clip/C0001.MP4" becomes
// PRIVATE/M4ROOT/Clip/C0001.MP4, which finds the card's CLIP/C0001.MP4 once case is ignored.
// C0404.MP4 is listed but not on the card, and must do no harm.
TEST(MediaRulesClassify, CatalogueListsOverrideAndResolveCaseInsensitively) {
    FakeCard card;
    card.contents["PRIVATE/M4ROOT/mediapro.xml"] = R"(<?xml version="1.0" encoding="UTF-8"?>
<MediaProfile><Contents>
 <Material uri="./Clip/C0001.MP4"><Proxy uri="./Sub/C0001S03.MP4"/>
  <RelevantInfo uri="./Clip/C0001M01.XML"/><RelevantInfo uri="./Thmbnl/C0001T01.JPG"/></Material>
 <Material uri="./Clip/C0002.MP4"/>
 <Material uri="./Clip/C0404.MP4"/>
</Contents></MediaProfile>)";
    const auto got = card.classify({"PRIVATE/M4ROOT/mediapro.xml", "PRIVATE/M4ROOT/CLIP/C0001.MP4",
                                    "private/m4root/clip/c0001.mp4", "PRIVATE/M4ROOT/SUB/C0001S03.MP4",
                                    "PRIVATE/M4ROOT/CLIP/C0001M01.XML", "PRIVATE/M4ROOT/THMBNL/C0001T01.JPG",
                                    "PRIVATE/M4ROOT/CLIP/C0002.MP4"});
    // The file is asked for under the card's own spelling, not the upper-case name that the
    // reasons show.
    EXPECT_TRUE(card.calls.contains("read PRIVATE/M4ROOT/mediapro.xml"));
    // Being listed replaces the folder reasons for the proxy and the thumbnail, but C0001M01.XML
    // keeps its plain sidecar reason although the catalogue lists it as well.
    expectDecisions(got, {{"PRIVATE/M4ROOT/CLIP/C0001.MP4", counts("Sony clip (listed in MEDIAPRO.XML)")},
                          {"private/m4root/clip/c0001.mp4", counts()},  // the first of the two in list order is found
                          {"PRIVATE/M4ROOT/SUB/C0001S03.MP4", marked("Sony proxy (listed in MEDIAPRO.XML)")},
                          {"PRIVATE/M4ROOT/CLIP/C0001M01.XML", marked(kSidecar)},
                          {"PRIVATE/M4ROOT/THMBNL/C0001T01.JPG", marked("Sony thumbnail (listed in MEDIAPRO.XML)")},
                          {"PRIVATE/M4ROOT/CLIP/C0002.MP4", counts("Sony clip (listed in MEDIAPRO.XML)")}});
}


// A catalogue is the card's say, not a map of it: an entry that climbs out of
// its root, starts at the top or is written with the other slash names nothing,
// so it marks nothing outside the root nor anywhere else.
TEST(MediaRulesClassify, CatalogueEntriesReachNothingOutsideTheirRoot) {
    FakeCard card;
    // There is one bad entry for each of the seven files below. The second climbs out and comes
    // back into the same root, and is still refused; so are a doubled slash and a "." in the
    // middle of a path, though a file system would accept both.
    card.contents["PRIVATE/M4ROOT/MEDIAPRO.XML"] = R"(<?xml version="1.0" encoding="UTF-8"?>
<MediaProfile><Contents>
 <Proxy uri="../../DCIM/100MSDCF/DSC00001.ARW"/><Proxy uri="./../M4ROOT/CLIP/C0001.MP4"/>
 <RelevantInfo uri="/PRIVATE/M4ROOT/CLIP/C0002.MP4"/><RelevantInfo uri="/DCIM/100MSDCF/DSC00002.WAV"/>
 <Proxy uri="CLIP\C0003.MP4"/><Proxy uri="./CLIP//C0004.MP4"/><Proxy uri="./CLIP/./C0005.MP4"/>
</Contents></MediaProfile>)";
    const QStringList originals{"DCIM/100MSDCF/DSC00001.ARW", "DCIM/100MSDCF/DSC00002.WAV",
                                "PRIVATE/M4ROOT/CLIP/C0001.MP4", "PRIVATE/M4ROOT/CLIP/C0002.MP4",
                                "PRIVATE/M4ROOT/CLIP/C0003.MP4", "PRIVATE/M4ROOT/CLIP/C0004.MP4",
                                "PRIVATE/M4ROOT/CLIP/C0005.MP4"};
    const auto got = card.classify(QStringList{"PRIVATE/M4ROOT/MEDIAPRO.XML"} + originals);
    // Without this the loop below would also pass if the catalogue had not been opened at all.
    ASSERT_TRUE(card.calls.contains("read PRIVATE/M4ROOT/MEDIAPRO.XML"));
    // Comparing with a bare counts() also rules out the "listed in MEDIAPRO.XML" reason, so no
    // entry matched even as a clip.
    for (const QString& p : originals) EXPECT_EQ(got.value(p), counts()) << p.toStdString();
}
// "C0001_proxy" is paired with C0001 once its ending is dropped. The measurements can only clear a
// suspected proxy: it has to be smaller and about as long as the original, but when it cannot be
// read, folder and name are enough to mark it.
TEST(MediaRulesClassify, ProxiesInProxyFolders) {
    struct Case {
        const char* what;
        std::optional<MediaRules::VideoFacts> proxy;
        bool marked;
    };
    // The original runs 10.0 s, so a gap of 0.2 s is accepted and one of 0.6 s is not.
    const Case cases[] = {
        {"smaller, same length", MediaRules::VideoFacts{1920 * 1080, 10.2}, true},
        {"smaller, 0.6 s longer", MediaRules::VideoFacts{1920 * 1080, 10.6}, false},
        {"as large as the original", MediaRules::VideoFacts{3840 * 2160, 10.0}, false},
        {"unreadable proxy", std::nullopt, true},
    };
    for (const Case& c : cases) {
        FakeCard card;
        card.videos["C0001.MOV"] = {3840 * 2160, 10.0};
        // Leaving the entry out makes the video callback return nullopt, which is how the
        // unreadable case is played.
        if (c.proxy) card.videos["Proxy/C0001_proxy.mov"] = *c.proxy;
        const auto got = card.classify({"C0001.MOV", "Proxy/C0001_proxy.mov"});
        const Decision want = c.marked ? marked("Proxy of C0001.MOV (in a Proxy folder)") : counts();
        EXPECT_EQ(got.value("Proxy/C0001_proxy.mov"), want) << c.what;
        EXPECT_EQ(got.value("C0001.MOV"), counts()) << c.what;
    }

    // None of these has an original: B001 has no namesake, and the only other A001 lies in a proxy
    // folder itself.
    FakeCard orphan;
    const auto got = orphan.classify({"Proxy/B001.mov", "Proxy Media/A001.MOV", "X/A001_proxy.MOV"});
    EXPECT_EQ(got.value("Proxy/B001.mov"), counts());
    // An original inside "Proxy Media" is no original, so nothing is a proxy of it.
    EXPECT_EQ(got.value("Proxy Media/A001.MOV"), counts());
    // With no candidate pair there is nothing to compare, so no video is measured.
    EXPECT_TRUE(orphan.calls.isEmpty());
}

// Here no folder name hints at a proxy, so the copy must have fewer pixels than its partner and
// nearly the same length.
TEST(MediaRulesClassify, LowResCopiesInOneFolder) {
    struct Case { const char* what; double mp4Seconds; int64_t mp4Pixels; bool marked; };
    // The partner runs 20.0 s. Both 20.0 and 20.5 are exact as doubles, so the second case sits on
    // a gap of exactly 0.5 s, which is already too much.
    const Case cases[] = {
        {"same length", 20.3, 1280 * 720, true},
        {"half a second apart", 20.5, 1280 * 720, false},
        {"equal pixels", 20.0, 3840 * 2160, false},
    };
    for (const Case& c : cases) {
        FakeCard card;
        card.videos["D/A001.MOV"] = {3840 * 2160, 20.0};
        card.videos["D/A001.MP4"] = {c.mp4Pixels, c.mp4Seconds};
        // E/A001.MP4 has the same name but another folder; groups are formed per folder, so it is
        // not compared with the pair in D.
        const auto got = card.classify({"D/A001.MOV", "D/A001.MP4", "E/A001.MP4"});
        EXPECT_EQ(got.value("D/A001.MP4"),
                  c.marked ? marked("Low-res copy of D/A001.MOV (same name and length)") : counts())
            << c.what;
        EXPECT_EQ(got.value("D/A001.MOV"), counts()) << c.what;
        EXPECT_FALSE(card.calls.contains("video E/A001.MP4")) << "a file alone in its group is never measured";
    }
}

TEST(MediaRulesClassify, ThumbnailsByFolderSuffixAndStem) {
    FakeCard card;
    // Width decides when it is known: 640 is still a thumbnail and 641 is not, and at 1920 even a
    // picture in a Thumbs folder counts.
    card.widths["Thmbnl/C0001.JPG"] = 160;
    card.widths["Thumbs/C0002.JPG"] = 1920;
    card.widths["DCIM/C0003.JPG"] = 640;
    card.widths["DCIM/C0004.JPG"] = 641;
    const auto got = card.classify({"CLIP/C0001.MP4", "CLIP/C0002.MP4", "CLIP/C0003.MP4", "CLIP/C0004.MP4",
                                    "CLIP/C0005.MP4", "Thmbnl/C0001.JPG", "Thumbs/C0002.JPG", "C0001_thumb.png",
                                    "DCIM/C0003.JPG", "DCIM/C0004.JPG", "DCIM/C0005.JPG", "C0001.PNG", "IMG_1.JPG"});
    expectDecisions(got, {{"Thmbnl/C0001.JPG", marked(kThumb)},
                          {"Thumbs/C0002.JPG", counts()},
                          {"C0001_thumb.png", marked(kThumb)},  // width unknown: a thumbnail by its name
                          {"DCIM/C0003.JPG", marked(kThumb)},
                          {"DCIM/C0004.JPG", counts()},
                          {"DCIM/C0005.JPG", counts()},  // width unknown: found by stem alone, keeps counting
                          {"C0001.PNG", counts()},
                          {"IMG_1.JPG", counts()}});
    // It shares its stem with a clip but is neither in a thumbnail folder nor named as one, and it
    // counts without being measured. IMG_1.JPG has no clip of its name, so its width would decide
    // nothing.
    EXPECT_FALSE(card.calls.contains("width C0001.PNG"));
    EXPECT_FALSE(card.calls.contains("width IMG_1.JPG"));
}

// An ignored extension takes the place of the unknown-type reason on movie.xyz, but files already
// marked keep their first reason: GX010001.LRV stays a proxy although LRV is in the set. The text
// repeats the extension as the file spells it, .MOV or .mov.
TEST(MediaRulesClassify, IgnoreRulesComeLastAndOnlyStopCounting) {
    FakeCard card;
    const QStringList paths{"movie.xyz", "C0002.MOV", "GX010001.LRV", "C0003.mov", "PRIVATE/M4ROOT/CLIP/C0001S03.MP4",
                            "A.JPG"};
    const auto got = card.classify(paths, {"XYZ", "MOV", "LRV"});
    expectDecisions(got, {{"movie.xyz", marked("You chose not to count .xyz files")},
                          {"C0002.MOV", marked("You chose not to count .MOV files")},
                          {"C0003.mov", marked("You chose not to count .mov files")},
                          {"GX010001.LRV", marked(kProxy)},
                          {"PRIVATE/M4ROOT/CLIP/C0001S03.MP4", marked("Sony proxy (…S03.MP4)")},
                          {"A.JPG", counts()}});
    // Ignore entries must be upper case and without a dot; "mov" and ".MOV" match nothing and
    // leave the decisions as they were.
    for (const QSet<QString>& noMatch : {QSet<QString>{}, QSet<QString>{"mov", ".MOV"}}) {
        FakeCard again;
        const auto plain = again.classify(paths, noMatch);
        EXPECT_EQ(plain.value("C0002.MOV"), counts());
        EXPECT_EQ(plain.value("movie.xyz"), counts(kUnknown));
    }
}

// The answer comes from the text of the reason, so rewording either message affects this check. An
// empty file is a different matter, and so is having no reason.
TEST(MediaRulesClassify, UnreadableReasons) {
    EXPECT_TRUE(MediaRules::isUnreadable(QString("Couldn't read this file on the card")));
    EXPECT_TRUE(MediaRules::isUnreadable(QString("Couldn't read this folder on the card")));
    EXPECT_FALSE(MediaRules::isUnreadable(QString("Empty file (0 bytes): nothing in it to back up")));
    EXPECT_FALSE(MediaRules::isUnreadable(std::nullopt));
}

TEST(SonyCardLayout, Roots) {
    struct Case { const char* path; QStringList roots; };
    // A root is taken at the top of the card or directly under PRIVATE, and not deeper or under
    // another folder. Something has to lie inside it, so a path that ends in the root's name gives
    // none. The root keeps the card's spelling.
    const Case cases[] = {
        {"PRIVATE/M4ROOT/CLIP/C0001.MP4", {"PRIVATE/M4ROOT"}},
        {"M4ROOT/CLIP/C0001.MP4", {"M4ROOT"}},
        {"DCIM/M4ROOT/C0001.MP4", {}},
        {"XDROOT/Clip/C0001.MXF", {"XDROOT"}},
        {"PRIVATE/XDROOT/Clip/C0001.MXF", {"PRIVATE/XDROOT"}},
        {"A/B/C/XDROOT/x.MXF", {}},
        {"private/m4root/clip/c0001.mp4", {"private/m4root"}},
        {"XDROOT", {}},
        {"PRIVATE/M4ROOT", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(MediaRules::sonyRoots({c.path}), c.roots) << c.path;
    // Two files under one root give it once.
    EXPECT_EQ(MediaRules::sonyRoots({"M4ROOT/A.MP4", "M4ROOT/B.MP4"}), QStringList{"M4ROOT"});
}

TEST(SonyCardLayout, CatalogueParsing) {
    // A leading "./" is dropped and a path without it is kept as it is. Element names are
    // case-sensitive, so <material> is passed over, and a <Material> without a uri adds nothing.
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<MediaProfile xmlns="http://xmlns.sony.net/pro/metadata/mediaprofile">
 <Properties><System systemKind="XAVC S"/></Properties>
 <Contents>
  <Material uri="./Clip/C0001.MP4"><Proxy uri="Sub/C0001S03.MP4"/><RelevantInfo uri="./Clip/C0001M01.XML"/></Material>
  <material uri="./Clip/lower.MP4"/>
  <Material/>
  <Material uri="./Clip/C0002.MP4"/>
 </Contents>
 <System/>
</MediaProfile>)";
    SonyMediaPro::Index idx = SonyMediaPro::parse(xml);
    EXPECT_EQ(idx.materials, (QStringList{"Clip/C0001.MP4", "Clip/C0002.MP4"}));
    EXPECT_EQ(idx.proxies, QStringList{"Sub/C0001S03.MP4"});
    EXPECT_EQ(idx.related, QStringList{"Clip/C0001M01.XML"});
    EXPECT_EQ(idx.systemKind, std::nullopt);  // the later System element had none

    // The cut falls before the second clip and before the empty <System/>, so the first System
    // element still stands.
    const QByteArray cut = xml.left(xml.indexOf("<Material uri=\"./Clip/C0002"));
    idx = SonyMediaPro::parse(cut + "<Mate");
    EXPECT_EQ(idx.materials, QStringList{"Clip/C0001.MP4"});
    EXPECT_EQ(idx.systemKind, "XAVC S");
    // A system named at more length than any camera's is damage, and names none.
    idx = SonyMediaPro::parse("<System systemKind=\"XAVC " + QByteArray(300, 'S') + "\"/>");
    // The name is 305 characters long: "XAVC " and 300 times S.
    EXPECT_EQ(idx.systemKind, std::nullopt);
    EXPECT_EQ(SonyMediaPro::parse("not xml at all"), SonyMediaPro::Index{});
    // A fault part-way keeps what came before it.
    idx = SonyMediaPro::parse(R"(<A><Material uri="one"/><B></C><Material uri="two"/></A>)");
    // </C> does not close <B>, so reading stops there and "two" is not reached.
    EXPECT_EQ(idx.materials, QStringList{"one"});
}

// A catalogue nested far deeper than any camera writes is damage, refused
// whole like one that cannot be read (the reader's memory grows with the
// depth); nesting well past a real card's is still read.
TEST(SonyCardLayout, CatalogueNestedTooDeepIsRefused) {
    // The second clip sits inside the innermost <a>, so finding it proves that the parser went all
    // the way down.
    auto nested = [](int depth) {
        QByteArray xml = R"(<MediaProfile><System systemKind="XAVC S"/><Material uri="./Clip/C0001.MP4"/>)";
        for (int i = 0; i < depth; ++i) xml += "<a>";
        xml += R"(<Material uri="./Clip/C0002.MP4"/>)";
        for (int i = 0; i < depth; ++i) xml += "</a>";
        return xml + "</MediaProfile>";
    };
    const SonyMediaPro::Index deepButReal = SonyMediaPro::parse(nested(60));
    EXPECT_EQ(deepButReal.materials, (QStringList{"Clip/C0001.MP4", "Clip/C0002.MP4"}));
    EXPECT_EQ(deepButReal.systemKind, "XAVC S");
    // Equal to an empty Index: C0001.MP4 and the system kind come before the nesting and are
    // dropped as well, whereas a mismatched tag keeps what it follows. Cut at 30,000 bytes, the
    // text below still has almost 10,000 elements open.
    EXPECT_EQ(SonyMediaPro::parse(nested(20'000)), SonyMediaPro::Index{});
    // Cut off while still deep: refused all the same.
    EXPECT_EQ(SonyMediaPro::parse(nested(20'000).left(30'000)), SonyMediaPro::Index{});
}

// An element with more attributes than any camera writes is damage too: the
// reader checks each attribute against all before it, so a catalogue of one
// element with a million of them would hold the scan for many minutes.
TEST(SonyCardLayout, CatalogueWithACrowdedElementIsRefused) {
    // The extra attributes go on the Material element, after its uri. They are numbered because a
    // repeated name would be an XML error of its own and would hide what is being tested.
    auto crowded = [](int attributes) {
        QByteArray xml = R"(<MediaProfile><System systemKind="XAVC S"/><Material uri="./Clip/C0001.MP4")";
        for (int i = 0; i < attributes; ++i) xml += " x" + QByteArray::number(i) + "=\"\"";
        return xml + "/></MediaProfile>";
    };
    EXPECT_EQ(SonyMediaPro::parse(crowded(40)).materials, QStringList{"Clip/C0001.MP4"});
    EXPECT_EQ(SonyMediaPro::parse(crowded(20'000)), SonyMediaPro::Index{});

    // Declared attributes are checked against each other the same way, and no
    // camera declares any; a document type without them is still read.
    QByteArray declared = "<!DOCTYPE MediaProfile [<!ATTLIST Material";
    // These sit in the document type, before any element, so a limit on the attributes of a tag
    // would not see them.
    for (int i = 0; i < 20'000; ++i) declared += " x" + QByteArray::number(i) + " CDATA #IMPLIED";
    declared += R"(>]><MediaProfile><Material uri="./Clip/C0001.MP4"/></MediaProfile>)";
    EXPECT_EQ(SonyMediaPro::parse(declared), SonyMediaPro::Index{});
    EXPECT_EQ(SonyMediaPro::parse(R"(<!DOCTYPE MediaProfile><MediaProfile><Material uri="a"/></MediaProfile>)").materials,
              QStringList{"a"});

    // Cameras write UTF-8; one written wide is refused, where a crowded tag
    // passed unnoticed as 16-bit units.
    QString wide = QStringLiteral("<MediaProfile><Material uri=\"a\"");
    // In little-endian UTF-16 the character U+4E3C is stored as the bytes 3C 4E, and 3C is "<" in
    // ASCII. Looked at byte by byte, each attribute seems to open a new tag, so a count per tag
    // would not add up.
    for (int i = 0; i < 20'000; ++i) wide += QStringLiteral(" \u4E3C%1=\"\"").arg(i);
    wide += QStringLiteral("/></MediaProfile>");
    // FF FE announces little-endian order, which is what utf16() yields on such a machine; each
    // unit takes two bytes, hence size() * 2.
    const QByteArray utf16 =
        "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2);
    EXPECT_EQ(SonyMediaPro::parse(utf16), SonyMediaPro::Index{});
}

// Entities a catalogue declares for itself are spelled out in full wherever it
// names them: a few hundred kilobytes naming one long entity over and over
// swell to gigabytes, so no camera's catalogue declares any and one that does
// is damage. The five the language itself has still read.
TEST(SonyCardLayout, CatalogueDeclaringEntitiesIsRefused) {
    // About 16 KB of text stands for some 16 million characters: 4,000 letters named 2,000 times
    // in an attribute and 2,000 times more in element text, since the two are expanded separately.
    QByteArray swelling = "<!DOCTYPE MediaProfile [<!ENTITY a \"" + QByteArray(4'000, 'A') +
                          "\">]><MediaProfile><Material uri=\"./Clip/C0001.MP4\"/><Material uri=\"";
    for (int i = 0; i < 2'000; ++i) swelling += "&a;";
    swelling += "\"/><Material>";
    for (int i = 0; i < 2'000; ++i) swelling += "&a;";
    swelling += "</Material></MediaProfile>";
    EXPECT_EQ(SonyMediaPro::parse(swelling), SonyMediaPro::Index{});
    // The entity is declared but not used; the declaration alone is enough to refuse the
    // catalogue.
    const QByteArray parameter =
        R"(<!DOCTYPE MediaProfile [<!ENTITY % p "x">]><MediaProfile><Material uri="a"/></MediaProfile>)";
    EXPECT_EQ(SonyMediaPro::parse(parameter), SonyMediaPro::Index{});
    // Cameras write UTF-8: one declared in UTF-7 hid the same declaration
    // from the look at its bytes.
    QByteArray hidden = R"(<?xml version="1.0" encoding="UTF-7"?><!DOCTYPE MediaProfile [+ADw-!ENTITY a ")" +
                        QByteArray(4'000, 'A') + R"(">]><MediaProfile><Material uri=")";
    for (int i = 0; i < 2'000; ++i) hidden += "&a;";
    hidden += R"("/></MediaProfile>)";
    EXPECT_EQ(SonyMediaPro::parse(hidden), SonyMediaPro::Index{});
    // The byte order mark is in an ordinary literal because raw strings do not process \x escapes.
    // Both the mark and a declared UTF-8 encoding are accepted, so refusing other encodings leaves
    // normal catalogues readable.
    const QByteArray marked = "\xEF\xBB\xBF" R"(<?xml version="1.0" encoding="UTF-8"?>)"
                              R"(<MediaProfile><Material uri="./Clip/C0001.MP4"/></MediaProfile>)";
    EXPECT_EQ(SonyMediaPro::parse(marked).materials, QStringList{"Clip/C0001.MP4"});

    // The predefined entities come back as plain characters, so the path can be matched with the
    // name on the card.
    EXPECT_EQ(SonyMediaPro::parse(R"(<MediaProfile><Material uri="./Clip/A&amp;B&lt;&gt;&quot;&apos;.MP4"/></MediaProfile>)")
                  .materials,
              QStringList{"Clip/A&B<>\"'.MP4"});
}

TEST(SonyCardLayout, ClipCompanions) {
    const auto pairs = MediaRules::clipXML({
        "CLIP/C0001.MP4", "CLIP/C0001M01.XML", "CLIP/C0001.XML",       // M01 wins
        "CONTENTS/VIDEO/0001AB.MXF", "CONTENTS/CLIP/0001AB.XML",        // CLIP beside VIDEO
        "B/C0002.MP4", "B/c0002m01.xml",                                // case is ignored
        "D/C0003.MP4", "D/C0003.MOV", "D/C0003M01.XML",                 // claimed twice: nobody's
        "E/C0004.MP4", "E/._C0004M01.XML",                              // hidden
        "MEDIAPRO.MP4", "MEDIAPRO.XML",                                 // an index file
        "$RECYCLE.BIN/C0005.MP4", "$RECYCLE.BIN/C0005M01.XML",          // in a bin
        "F/DSC0001.JPG", "F/DSC0001.XML", "F/Z0001.WAV", "F/Z0001M01.XML",  // no companions for stills or sound
        "C0006.MP4", "C0006M01.XML",                                    // at the top
    });
    // Maps each clip to its XML file, both spelled as on the card. The maps are compared whole, so
    // an extra pair from any of the refused groups would fail the test too.
    const QHash<QString, QString> want{{"CLIP/C0001.MP4", "CLIP/C0001M01.XML"},
                                       {"CONTENTS/VIDEO/0001AB.MXF", "CONTENTS/CLIP/0001AB.XML"},
                                       {"B/C0002.MP4", "B/c0002m01.xml"},
                                       {"C0006.MP4", "C0006M01.XML"}};
    EXPECT_EQ(pairs, want);
    EXPECT_TRUE(MediaRules::clipXML({"A.MP4", "B.MOV"}).isEmpty());
}

// Returns the name without folder, ending and extension, in lower case, so that names differing
// only in case meet. The ending is passed in lower case and the extensions in upper case.
// "S03.MP4" leaves no base and gives nothing, and so does an extension outside the set.
TEST(SonyCardLayout, ProxyAndThumbnailBases) {
    const QSet<QString> mp4{"MP4"}, jpg{"JPG"};
    EXPECT_EQ(MediaRules::sonyBase("C0001S03.MP4", "s03", mp4), "c0001");
    EXPECT_EQ(MediaRules::sonyBase("S03.MP4", "s03", mp4), std::nullopt);
    EXPECT_EQ(MediaRules::sonyBase("C0001S03.MOV", "s03", mp4), std::nullopt);
    EXPECT_EQ(MediaRules::sonyBase("X/C0001T01.JPG", "t01", jpg), "c0001");
}
