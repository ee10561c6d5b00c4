/*
 * Checks the JSON form of a shared page: which keys are written, what the reader refuses and where
 * it reports the fault, and how media names and fingerprints are derived. Most tests start from
 * fullPage(), damage either its JSON or a copy of the page, and compare the outcome with an
 * expected path or value. Writing goes through toJson and JsonKit::dump, reading through
 * JsonKit::read or readText, and both report a problem with a path instead of a partial result.
 * The two helpers at the top describe or search a whole document.
 */
#include "ShareFixtures.h"

#include "Support/HostileJson.h"

#include <gtest/gtest.h>

#include <limits>

using namespace wendle;
using namespace ShareFixtures;
using JsonKit::Json;

namespace {

// Paths at which a page may hold null, handed to the hostile generator. The media paths are built
// from the page itself because the map's keys are data, while list items share one "[]" form. A
// new optional field has to be added here as well.
std::vector<std::string> pageNullables(const ShareSnapshot& page, const std::string& prefix = "") {
    std::vector<std::string> shapes{"pdf", "backdrop", "dark", "preview", "logo", "hideStudio", "logo.hash", "logo.source"};
    for (const char* f : {"label", "text", "bullets", "rows", "media", "style", "url", "group", "fill", "rich",
                          "rich.paras[].size", "rich.paras[].centred", "rich.paras[].runs[].b", "rich.paras[].runs[].i",
                          "rich.paras[].runs[].u", "rich.paras[].runs[].s", "rich.paras[].runs[].colour",
                          "rich.paras[].runs[].mark"})
        shapes.push_back(std::string("elements[].") + f);
    for (const auto& [key, entry] : page.media)
        for (const char* f : {"hash", "posterHash", "edits", "edits.crop"})
            shapes.push_back("media." + key.toStdString() + "." + f);
    for (std::string& s : shapes) s = prefix + s;
    return shapes;
}

// Every media "source" in a written document, wherever it sits.
void collectSources(const Json& j, const std::string& path, std::vector<std::pair<std::string, Json>>& out) {
    if (j.is_object()) {
        for (const auto& [k, v] : j.items()) {
            const std::string p = path.empty() ? k : path + "." + k;
            if (k == "source") out.emplace_back(p, v);
            // Descends even into a value just collected, so a "source" nested inside another would
            // be found too.
            collectSources(v, p, out);
        }
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) collectSources(j[i], path + "[" + std::to_string(i) + "]", out);
    }
}

}  // namespace

TEST(ShareSnapshot, WritesExactlyItsPresentKeys) {
    // Empty strings and empty containers still count as present: client, studio, elements and
    // media are written here although nothing is in them.
    const ShareSnapshot fresh(kBoard, "T", "", "", 800, 600, {}, {});
    const Json j = fresh.toJson();
    EXPECT_EQ(keysOf(j), (std::set<std::string>{"version", "boardID", "title", "client", "studio", "width", "height",
                                                "elements", "media"}));
    EXPECT_EQ(j["version"], 1);
    EXPECT_EQ(j["boardID"], "6F1C2E7A-0B4D-4C1E-9A3B-5D2F8E7C6A10");
    EXPECT_EQ(j["elements"], Json::array());
    EXPECT_EQ(j["media"], Json::object());

    // Optional flags set to false are written as false.
    const Json full = fullPage().toJson();
    EXPECT_EQ(keysOf(full), (std::set<std::string>{"version", "boardID", "title", "client", "studio", "width", "height",
                                                   "elements", "media", "pdf", "backdrop", "dark", "preview", "logo",
                                                   "hideStudio"}));
    EXPECT_EQ(full["dark"], false);
    EXPECT_EQ(full["hideStudio"], false);

    // Each row pairs one written object with its exact key set, so both a missing key and an extra
    // one fail.
    struct Row {
        Json written;
        std::set<std::string> keys;
    };
    const ShareElement bare(ShareElement::Kind::video, 1, 2, 3, 4, 0, {}, {}, {}, {}, {}, {}, {}, {});
    const std::vector<Row> rows{
        {bare.toJson(), {"kind", "x", "y", "w", "h", "z"}},
        {full["elements"][6], {"kind", "x", "y", "w", "h", "z", "label", "text", "bullets", "rows", "media", "style",
                               "url", "group", "fill", "rich"}},
        {ShareMedia(ShareMedia::Kind::loop, "a.gif", 1, {}, {}).toJson(), {"kind", "source", "aspect"}},
        {full["media"]["m:F00D.jpg|t1f0"], {"kind", "source", "aspect", "hash", "edits"}},
        {ShareLogo(1, {}, {}).toJson(), {"aspect"}},
        {ShareRow().toJson(), {"label", "text"}},
    };
    // The dumped object in the message tells which row failed, since rows carry no name.
    for (const Row& row : rows) EXPECT_EQ(keysOf(row.written), row.keys) << row.written.dump();
    EXPECT_EQ(full["elements"][2]["bullets"], false);
}

TEST(ShareSnapshot, AFullPageRoundTripsThroughText) {
    const ShareSnapshot page = fullPage();
    const auto text = JsonKit::dump(page.toJson());
    ASSERT_TRUE(text);
    const auto back = JsonKit::readText<ShareSnapshot>(*text);
    ASSERT_TRUE(back) << back.problem().text().toStdString();
    EXPECT_EQ(*back, page);
    std::set<ShareElement::Kind> kinds;
    for (const ShareElement& e : back->elements) kinds.insert(e.kind);
    // Guards the fixture: if a kind is in kindNames but fullPage() has no element of it, the round
    // trip above would not cover that kind, and this line fails.
    EXPECT_EQ(kinds.size(), ShareElement::kindNames.size());
    EXPECT_EQ(back->media.size(), 3u);
}

TEST(ShareSnapshot, ReaderIsStrict) {
    // The key has a dot of its own, and problem paths join it in unescaped:
    // "media.m:F00D.jpg|t1f0.kind".
    const std::string still = "m:F00D.jpg|t1f0";
    // Each row names a change, applies it to the page's JSON and gives the path where reading must
    // fail. std::nullopt marks a change the reader must accept.
    const std::vector<Damage> rows{
        {"element without its width", [](Json& j) { j["elements"][3].erase("w"); }, "elements[3].w"},
        {"unknown element kind", [](Json& j) { j["elements"][0]["kind"] = "sticker"; }, "elements[0].kind"},
        {"element kind in another case", [](Json& j) { j["elements"][0]["kind"] = "Title"; }, "elements[0].kind"},
        {"unknown media kind", [&](Json& j) { j["media"][still]["kind"] = "gif"; }, "media." + still + ".kind"},
        {"media without source", [&](Json& j) { j["media"][still].erase("source"); }, "media." + still + ".source"},
        {"media as a list", [](Json& j) { j["media"] = Json::array(); }, "media"},
        {"no version", [](Json& j) { j.erase("version"); }, "version"},
        {"version as text", [](Json& j) { j["version"] = "1"; }, "version"},
        {"braced board id", [](Json& j) { j["boardID"] = "{6F1C2E7A-0B4D-4C1E-9A3B-5D2F8E7C6A10}"; }, "boardID"},
        {"row without text", [](Json& j) { j["elements"][3]["rows"][1].erase("text"); }, "elements[3].rows[1].text"},
        {"group with a fraction", [](Json& j) { j["elements"][1]["group"] = 0.5; }, "elements[1].group"},
        {"fingerprint in upper case", [](Json& j) { j["pdf"] = QString(fp("pdf").text()).toUpper().toStdString(); }, "pdf"},
        {"short fingerprint", [](Json& j) { j["logo"]["hash"] = "abc"; }, "logo.hash"},
        {"logo without aspect", [](Json& j) { j["logo"].erase("aspect"); }, "logo.aspect"},
        {"bad rich text", [](Json& j) { j["elements"][6]["rich"]["paras"] = 3; }, "elements[6].rich.paras"},
        {"unknown keys everywhere",
         [&](Json& j) {
             // One unknown key at each of four levels, each with a different JSON type, so neither
             // the place nor the value of an extra key matters.
             j["extra"] = 1;
             j["elements"][0]["extra"] = {1, 2};
             j["media"][still]["extra"] = nullptr;
             j["logo"]["extra"] = "x";
         },
         std::nullopt},
        {"no optional page fields",
         [](Json& j) {
             for (const char* k : {"pdf", "backdrop", "dark", "preview", "logo", "hideStudio"}) j.erase(k);
         },
         std::nullopt},
    };
    expectStrict<ShareSnapshot>(fullPage().toJson(), rows, [](const Json& j) { return JsonKit::read<ShareSnapshot>(j); });
    Json bare = fullPage().toJson();
    for (const char* k : {"pdf", "backdrop", "dark", "preview", "logo", "hideStudio"}) bare.erase(k);
    const ShareSnapshot read = *JsonKit::read<ShareSnapshot>(bare);
    // Tests presence, not value: a reader that filled in false for a missing dark or hideStudio
    // would fail here.
    EXPECT_FALSE(read.pdf || read.backdrop || read.dark || read.preview || read.logo || read.hideStudio);
}

// JSON has no spelling for NaN or infinity, so the dump must fail and name the field. The page
// passes through forServer first, which shows that the copy carries the bad number along rather
// than hiding it.
TEST(ShareSnapshot, APageHoldingANumberThatIsNotFiniteIsNeverWritten) {
    struct Row {
        const char* where;
        std::function<void(ShareSnapshot&)> spoil;
        std::string path;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const std::vector<Row> rows{
        {"height", [&](ShareSnapshot& s) { s.height = inf; }, "height"},
        {"an element's z", [&](ShareSnapshot& s) { s.elements[4].z = nan; }, "elements[4].z"},
        {"a media aspect", [&](ShareSnapshot& s) { s.media.begin()->second.aspect = -inf; },
         "media." + fullPage().media.begin()->first.toStdString() + ".aspect"},
        {"the logo's aspect", [&](ShareSnapshot& s) { s.logo->aspect = nan; }, "logo.aspect"},
    };
    for (const Row& row : rows) {
        // A new page for each row keeps one spoiled number from being reported in place of the
        // next.
        ShareSnapshot page = fullPage();
        row.spoil(page);
        const auto text = JsonKit::dump(page.forServer().toJson());
        ASSERT_FALSE(text) << row.where;
        EXPECT_EQ(text.problem().path, row.path);
    }
}

TEST(ShareSnapshot, ForServerBlanksEveryMediaSourceAndKeepsTheRest) {
    const ShareSnapshot page = fullPage();
    const ShareSnapshot sent = page.forServer();
    const Json j = sent.toJson();
    std::vector<std::pair<std::string, Json>> sources;
    collectSources(j, "", sources);
    // Without this count the loop below would pass on an empty list. With three media entries and
    // the logo it expects four, and a "source" written anywhere else in the document would break
    // it.
    ASSERT_EQ(sources.size(), page.media.size() + 1);  // every entry, and the logo
    for (const auto& [path, value] : sources) {
        if (path == "logo.source") {  // publishing removes it
            EXPECT_EQ(value, "logo.png");
        } else {
            EXPECT_EQ(value, "") << path;
        }
    }
    ASSERT_EQ(sent.media.size(), page.media.size());
    for (const auto& [key, entry] : page.media) {
        // at() throws for a missing key, and the sizes were compared before, so together they
        // prove that both maps hold the same keys.
        const ShareMedia& out = sent.media.at(key);
        EXPECT_EQ(out.kind, entry.kind);
        EXPECT_EQ(out.aspect, entry.aspect);
        EXPECT_EQ(out.hash, entry.hash);
        EXPECT_EQ(out.posterHash, entry.posterHash);
        EXPECT_EQ(out.edits, entry.edits);
    }
    EXPECT_EQ(sent.elements, page.elements);
    EXPECT_EQ(sent.logo, page.logo);
    // Applying it twice changes nothing more, so a page that is already blanked may be passed
    // again.
    EXPECT_EQ(sent.forServer(), sent);

    ShareSnapshot noMedia = page;
    noMedia.media.clear();
    EXPECT_EQ(noMedia.forServer(), noMedia);
}

// A name is "v:" plus the first 16 hex digits of the digest, that is its first 8 bytes, giving 18
// characters whatever the path's length.
TEST(ShareSnapshot, VideoNamesAreTheHeadOfTheSha256OfThePathsUtf8) {
    struct Row {
        QString path;
        const char* key;
    };
    // The third input is 56 bytes long; with SHA-256's padding it no longer fits one 64-byte
    // block, so the two-block case is covered too.
    const std::vector<Row> rows{
        {"abc", "v:ba7816bf8f01cfea"},
        {"", "v:e3b0c44298fc1c14"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "v:248d6a61d20638b8"},
    };
    for (const Row& row : rows) EXPECT_EQ(ShareMedia::videoName(row.path), row.key) << row.path.toStdString();

    const QString path = "/home/ana/Videos/take 3.mov";
    EXPECT_EQ(ShareMedia::videoName(path), ShareMedia::videoName(QString(path)));
    // Case counts: the path is hashed as given, without folding.
    EXPECT_NE(ShareMedia::videoName(path), ShareMedia::videoName(path.toUpper()));
    const QString composed = QString::fromUtf8("/home/ana/Vid\u00e9os/caf\u00e9.mov");
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    ASSERT_NE(composed, decomposed);
    EXPECT_NE(ShareMedia::videoName(composed), ShareMedia::videoName(decomposed));
    EXPECT_EQ(ShareMedia::videoName(composed),
              "v:" + sha256Hex(composed.toUtf8()).left(16));
    EXPECT_EQ(ShareMedia::videoName(composed).size(), 18);
}

TEST(WebFingerprint, IsSha256InLowerCaseHexAndReadsOnlyThatForm) {
    EXPECT_EQ(WebFingerprint::of(QByteArray("abc")).text(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const QString good = WebFingerprint::of(QByteArray()).text();
    EXPECT_EQ(good, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_TRUE(WebFingerprint::fromText(good));
    // Each value breaks one rule: upper case, 63 digits, 65 digits, a non-hex letter at the right
    // length, and 32 valid digits.
    for (const QString& bad : {good.toUpper(), good.left(63), good + "0", QString(good).replace(0, 1, "g"),
                               QString(32, u'a')})
        EXPECT_FALSE(WebFingerprint::fromText(bad)) << bad.toStdString();
}

TEST(ShareSnapshot, SurvivesHostileInput) {
    const ShareSnapshot page = fullPage();
    HostileJson::checkReader<ShareSnapshot>(page.toJson(), HostileJson::nullableAt(pageNullables(page)));
    // Here the entry is the root, so its nullable paths carry no "media." prefix.
    HostileJson::checkReader<ShareMedia>(page.media.begin()->second.toJson(),
                                         HostileJson::nullableAt({"hash", "posterHash", "edits", "edits.crop"}));
}

TEST(ShareSnapshot, APageOfTenThousandElementsReadsAndFailsAsAWhole) {
    ShareSnapshot page = fullPage();
    // Copied before the clear below, which would otherwise empty the list being repeated.
    const std::vector<ShareElement> seven = page.elements;
    page.elements.clear();
    for (int i = 0; i < 10000; ++i) {
        ShareElement e = seven[static_cast<std::size_t>(i) % seven.size()];
        // Gives each element its own y, so a lost or swapped one shows in the comparison.
        // Multiples of 0.25 are exact in a double; the last is 9999 * 10.25 = 102489.75.
        e.y = i * 10.25;
        e.rich.reset();  // every kind, kept light: the sanitized build parses slowly
        page.elements.push_back(e);
    }
    const std::string text = *JsonKit::dump(page.toJson());
    const auto back = JsonKit::readText<ShareSnapshot>(text);
    ASSERT_TRUE(back) << back.problem().text().toStdString();
    EXPECT_EQ(*back, page);

    // The hostile generator's damage, placed at the far end of the long list
    // (the full sweep runs on the small page above).
    Json j = page.toJson();
    // The text is a function, so each large document is built only when its row runs, from its own
    // copy of j. An empty failsAt means the read must fail but the path is not compared.
    struct Row {
        const char* change;
        std::function<std::string()> text;
        std::string failsAt;
    };
    const std::vector<Row> rows{
        {"cut short", [&] { return text.substr(0, text.size() - 200); }, ""},
        {"last element's kind unknown",
         [&] {
             Json k = j;
             k["elements"][9999]["kind"] = "sticker";
             return k.dump();
         },
         "elements[9999].kind"},
        {"deep nesting in the last element",
         [&] {
             Json k = j;
             k["elements"][9999]["rows"] = Json::array();
             std::string t = k.dump();
             // The search runs from the back to hit the last element rather than an earlier empty
             // list. The 9 replaced characters are exactly "rows":[] with its quotes; 2000 nested
             // lists take the place of the empty one.
             const auto at = t.rfind("\"rows\":[]");
             return t.replace(at, 9, "\"rows\":" + std::string(2000, '[') + std::string(2000, ']'));
         },
         ""},
        {"a huge number in the last element",
         [&] {
             Json k = j;
             // Written as a double so that it dumps as 1.0, a spelling that an integer group does
             // not have and the search below can find.
             k["elements"][9999]["group"] = 1.0;
             std::string t = k.dump();
             const auto at = t.rfind("\"group\":1.0");
             // The number is 2^63, one more than a signed 64-bit integer can hold. It is put in as
             // text, replacing the 11 characters of "group":1.0, so the parser meets the digits
             // themselves.
             return t.replace(at, 11, "\"group\":9223372036854775808");
         },
         "elements[9999].group"},
    };
    for (const Row& row : rows) {
        const auto r = JsonKit::readText<ShareSnapshot>(row.text());
        ASSERT_FALSE(r) << row.change;
        if (!row.failsAt.empty()) {
            EXPECT_EQ(r.problem().path, row.failsAt) << row.change;
        }
    }
}
