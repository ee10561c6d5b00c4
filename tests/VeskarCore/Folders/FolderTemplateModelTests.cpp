/*
 * Checks how FolderTemplate is stored as JSON and read back, along with its equality, hashing,
 * built-in layouts, reserved names and search for folders by role. The JSON tests start from one
 * exact text of the classic layout: classicWith damages or varies a single piece of it, and decode
 * must then return either a complete layout or none. Optional fields have three states that the
 * tests keep apart: unset, set to false or empty, and set to a real value.
 */
#include "VeskarCore/Folders/FolderTemplate.h"

#include "Support/Printers.h"
#include <gtest/gtest.h>

using Folder = FolderTemplate::Folder;
using Level = FolderTemplate::Level;
using When = Folder::When;
using Role = Folder::Role;
using NewShoot::DateStyle;

namespace {
// Compared character by character with encoded(), so key order and the absence of unset optional
// fields are part of the format. classicWith searches the same text, so a change here can also
// break the pieces the other tests look for.
const char* kClassicJson =
    R"({"levels":[{"year":{}},{"fixed":{"_0":"Client work"}},{"client":{}}],"date":"DD.MM.YY","shootName":true,)"
    R"("inside":[{"name":"Photo","when":"photo","role":"plain","children":[)"
    R"({"name":"RAW","when":"photo","role":"photos","children":[]},)"
    R"({"name":"Exports","when":"photo","role":"plain","children":[]}]},)"
    R"({"name":"Footage","when":"video","role":"cameras","children":[]},)"
    R"({"name":"Project","when":"video","role":"plain","children":[]}],"source":"veskar's original setup"})";

// A layout with every optional field set, to round-trip.
FolderTemplate everything() {
    // The values are picked to be easy to lose: a leading space in the camera word, a letter
    // outside ASCII, and below a false flag and an empty downloads name, which must not come back
    // as unset.
    FolderTemplate t({Level::fixed("Jobs"), Level::year(), Level::client()}, DateStyle::ddmmyyDash, false,
                     {Folder("Video", When::video, Role::cameras, {Folder("Proxies", When::video, Role::plain)}, " cam"),
                      Folder(QString::fromUtf8("Fotos \u00e9"), When::photo, Role::photosInOne)},
                     "Mine");
    t.withoutDate = false;
    t.clientLabel = "Brand";
    t.nameFirst = true;
    t.separator = "_";
    t.downloads = "";
    return t;
}

// The classic JSON with one piece replaced.
QString classicWith(const std::string& from, const std::string& to) {
    std::string s = kClassicJson;
    // Just the first match is replaced: "when":"video" occurs in Footage and in Project, and the
    // change hits Footage.
    const auto at = s.find(from);
    // A piece that no longer occurs in the text is reported here by name, so a stale test case
    // isn't mistaken for a decoding result.
    EXPECT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
    return QString::fromStdString(s);
}
}  // namespace

TEST(FolderTemplateJson, ClassicLayoutIsWrittenExactlyAndReadsBack) {
    EXPECT_EQ(FolderTemplate::classic(DateStyle::ddmmyy).encoded().toStdString(), kClassicJson);
    for (DateStyle s : NewShoot::DateStyles::allCases) {
        const FolderTemplate classic = FolderTemplate::classic(s);
        EXPECT_EQ(FolderTemplate::decode(classic.encoded()), classic);
        FolderTemplate other = classic;
        // A copy in each style becomes equal to the DD.MM.YY layout once its date is set, which
        // shows that the style has no influence on levels, folders or source.
        other.date = DateStyle::ddmmyy;
        EXPECT_EQ(other, FolderTemplate::classic(DateStyle::ddmmyy));  // only the date differs
    }
}

TEST(FolderTemplateJson, EveryFieldRoundTripsInFieldOrder) {
    const FolderTemplate t = everything();
    const QString text = t.encoded();
    EXPECT_EQ(FolderTemplate::decode(text), t);
    // Json keeps keys in the order of the text, which lets the test see the order of writing.
    // withoutDate stands before inside, while the other optional fields follow source.
    const Json j = Json::parse(text.toStdString());
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"levels", "date", "shootName", "withoutDate", "inside", "source",
                                              "clientLabel", "nameFirst", "separator", "downloads"}));
    // In a folder the optional cameraWord comes last, after children, and the Proxies folder
    // without a word has no such key.
    EXPECT_EQ(j["inside"][0].dump(),
              R"({"name":"Video","when":"video","role":"cameras","children":[{"name":"Proxies","when":"video","role":"plain","children":[]}],"cameraWord":" cam"})");
}

TEST(FolderTemplateJson, DecodingFailsAsAWhole) {
    struct Case { std::string from, to; };
    // One bad piece spoils the whole layout; no default fills the gap. Names of roles, media and
    // date styles must match exactly, so "Video" and "dd.mm.yy" fail, and 1 is not taken for true.
    // An optional field may be missing, but a value of the wrong type fails instead of reading as
    // unset.
    const Case failing[] = {
        {R"({"year":{}})", R"({"year":{},"client":{}})"},  // two kinds
        {R"({"year":{}})", R"({"week":{}})"},              // no kind
        {R"({"year":{}})", R"({"year":true})"},            // payload not an object
        {R"({"year":{}})", R"("year")"},                   // level not an object
        {R"({"_0":"Client work"})", R"({})"},              // fixed without a name
        {R"({"_0":"Client work"})", R"({"_0":3})"},
        {R"("role":"photos")", R"("role":"video")"},
        {R"("when":"video")", R"("when":"Video")"},
        {R"("DD.MM.YY")", R"("dd.mm.yy")"},
        {R"("shootName":true)", R"("shootName":1)"},
        {R"("shootName":true,)", ""},
        {R"(,"children":[]},{"name":"Exports")", R"(},{"name":"Exports")"},  // folder without children
        {R"("source":"veskar's original setup")", R"("source":null)"},
        {R"("shootName":true)", R"("shootName":true,"withoutDate":"yes")"},
        {R"("source":"veskar's original setup")", R"("source":"x","downloads":7)"},
    };
    for (const Case& c : failing)
        EXPECT_EQ(FolderTemplate::decode(classicWith(c.from, c.to)), std::nullopt) << c.to;
    // Valid JSON without the required fields fails the same way as text that breaks off.
    for (const char* text : {"", "{}", "[]", "null", "{\"levels\":"})
        EXPECT_EQ(FolderTemplate::decode(text), std::nullopt) << text;
}

// A stored layout damaged into folders nested far deeper than any setup makes
// reads as no layout, as any other damage does, instead of taking the program down.
TEST(FolderTemplateJson, FoldersNestedTooDeepReadAsNoLayout) {
    constexpr int depth = 200000;
    std::string text = R"({"levels":[],"date":"DD.MM.YY","shootName":true,"inside":[)";
    for (int i = 0; i < depth; ++i) text += R"({"name":"a","when":"always","role":"plain","children":[)";
    // The brackets are closed again and the required fields are present, so depth is the sole
    // reason to refuse the text. Each folder opens an object and an array, which makes about
    // 400,000 nested brackets.
    for (int i = 0; i < depth; ++i) text += "]}";
    text += R"(],"source":"x"})";
    EXPECT_EQ(FolderTemplate::decode(QString::fromStdString(text)), std::nullopt);
}

TEST(FolderTemplateJson, ToleratedVariantsDecode) {
    const FolderTemplate classic = FolderTemplate::classic(DateStyle::ddmmyy);
    // Payloads of year and client are ignored, as are unknown keys everywhere; null optionals are none.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {R"({"year":{}})", R"({"year":{"x":1}})"},
             {R"({"year":{}})", R"({"year":{},"note":"n"})"},
             {R"("name":"Footage",)", R"("name":"Footage","colour":"red",)"},
             {R"("shootName":true)", R"("shootName":true,"withoutDate":null,"extra":[1])"}})
        EXPECT_EQ(FolderTemplate::decode(classicWith(from, to)), classic) << to;

    // A stored false reads the same as unset through usesDate, yet stays distinct in comparisons,
    // so a layout keeps exactly what was stored.
    const auto withFalse = FolderTemplate::decode(classicWith(R"("shootName":true)", R"("shootName":true,"withoutDate":false)"));
    ASSERT_TRUE(withFalse);
    EXPECT_TRUE(withFalse->usesDate());
    EXPECT_TRUE(classic.usesDate());
    EXPECT_NE(*withFalse, classic);  // false and none are different values
    // The cameras role occurs once in the text, in Footage, which is inside[1]; its Photo sibling
    // is left alone.
    const auto word = FolderTemplate::decode(classicWith(R"("role":"cameras","children":[])", R"("role":"cameras","children":[],"cameraWord":"clips")"));
    ASSERT_TRUE(word);
    EXPECT_EQ(word->inside[1].cameraWord, "clips");
    EXPECT_EQ(classic.inside[1].cameraWord, std::nullopt);
}

TEST(FolderTemplateModel, DerivedFlagsNeverStoreFalse) {
    FolderTemplate t = FolderTemplate::classic(DateStyle::iso);
    // The setters store true or nothing. Since false and unset compare as different, storing false
    // would make a layout switched off and on again differ from the untouched one.
    t.setUsesDate(false);
    EXPECT_EQ(t.withoutDate, true);
    EXPECT_FALSE(t.usesDate());
    t.setUsesDate(true);
    EXPECT_EQ(t.withoutDate, std::nullopt);
    t.setNameBeforeDate(true);
    EXPECT_EQ(t.nameFirst, true);
    t.setNameBeforeDate(false);
    EXPECT_EQ(t.nameFirst, std::nullopt);
    // Set directly, as decoding may do, a false still reads as the date coming first.
    t.nameFirst = false;
    EXPECT_FALSE(t.nameBeforeDate());
}

TEST(FolderTemplateModel, EqualityAndSameStructure) {
    const FolderTemplate a = everything();
    FolderTemplate b = a;
    // The source says where a layout came from, so sameStructure leaves it out, while full
    // equality counts it.
    b.source = "Other";
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.sameStructure(b));
    b = a;
    b.downloads = std::nullopt;  // none differs from ""
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.sameStructure(b));
    EXPECT_NE(Level::fixed("Clients"), Level::fixed("clients"));
    // The two spellings of the accented letter, one code point or a letter plus a combining
    // accent, are the same text. Equal levels must hash alike or a hash container would hold both,
    // so the hash has to treat them alike too. Case still counts, unlike in folder lookup.
    EXPECT_EQ(Level::fixed(QString::fromUtf8("Caf\u00e9")), Level::fixed(QString::fromUtf8("Cafe\u0301")));
    EXPECT_EQ(qHash(Level::fixed(QString::fromUtf8("Caf\u00e9"))), qHash(Level::fixed(QString::fromUtf8("Cafe\u0301"))));
    EXPECT_NE(qHash(Level::year()), qHash(Level::client()));
    b = a;
    // Equality goes down into nested folders, and there too a change of case makes a difference.
    b.inside[0].children[0].name = "proxies";
    EXPECT_NE(a, b);
}

TEST(FolderTemplateBuiltIns, ClassicPresetAndPhotoWord) {
    const FolderTemplate c = FolderTemplate::classic(DateStyle::yymmdd);
    EXPECT_EQ(c.levels, (std::vector<Level>{Level::year(), Level::fixed("Client work"), Level::client()}));
    EXPECT_EQ(c.date, DateStyle::yymmdd);
    EXPECT_EQ(c.source, "veskar's original setup");
    // Here the camera part sits on the third level: RAW is a photos folder inside Photo, so
    // "Camera" follows it before its sibling Exports.
    EXPECT_EQ(c.insideLines(), (QStringList{QString::fromUtf8("Photo \u203a RAW \u203a Camera, Exports"),
                                            QString::fromUtf8("Footage \u203a Camera"), "Project"}));
    ASSERT_EQ(FolderTemplate::presets().size(), 1u);
    const auto& simple = FolderTemplate::presets().front();
    EXPECT_EQ(simple.name, "Simple");
    // The levels and the project are joined by arrows, and the inside folders at the end by a
    // middle dot.
    EXPECT_EQ(simple.summary, QString::fromUtf8("Clients \u203a Client name \u203a YYYY-MM-DD Project \u203a Video \u00b7 Photo"));
    // The preset stores its downloads name and camera word outright, so both appear in the text,
    // unlike in the classic layout.
    EXPECT_EQ(simple.template_.encoded().toStdString(),
              R"({"levels":[{"fixed":{"_0":"Clients"}},{"client":{}}],"date":"YYYY-MM-DD","shootName":true,)"
              R"("inside":[{"name":"Video","when":"video","role":"cameras","children":[]},)"
              R"({"name":"Photo","when":"photo","role":"photos","children":[],"cameraWord":"RAWs"}],)"
              R"("source":"Simple","downloads":"Assets"})");
    EXPECT_TRUE(simple.template_.problems().empty());
    EXPECT_TRUE(c.problems().empty());
    EXPECT_EQ(Folder::photoWord(), "RAWs");
}

TEST(FolderTemplateReserved, NamesReservedAtTheTop) {
    // Names are compared without outer spaces and in either case. A reserved word inside a longer
    // name doesn't count, so "DCIM2" and "Misc stuff" remain free.
    for (const char* n : {" library\t", "Misc", "lost.dir", "DCIM", "A001.RDM", "system volume information",
                          "LOST+FOUND", "avf_info", "private"})
        EXPECT_TRUE(FolderTemplate::reservedAtTop(n)) << n;
    for (const char* n : {"Client work", "Libraries", "DCIM2", "Misc stuff"})
        EXPECT_FALSE(FolderTemplate::reservedAtTop(n)) << n;
}

TEST(FolderTemplateRoles, RolePathsSearchDepthFirst) {
    FolderTemplate t({}, DateStyle::iso, true,
                     {Folder("Edit", When::always, Role::plain, {Folder("Stills", When::photo, Role::photosInOne)}),
                      Folder("Media", When::always, Role::plain,
                             {Folder("Clips", When::video, Role::footage), Folder("A", When::video, Role::cameras),
                              Folder("Raw", When::photo, Role::photos, {}, "RAWs")}),
                      Folder("Sound", When::audio, Role::audio)},
                     "t");
    // Either photo role counts for the path, and Edit is searched to the bottom before Media, so
    // Stills wins over Raw.
    EXPECT_EQ(t.photosPath(), "Edit/Stills");
    EXPECT_TRUE(t.photosInOne());
    // This search wants a folder that is split by camera, so it passes over Stills and finds Raw,
    // although photosPath names the other one.
    EXPECT_EQ(t.photoCameraFolder(), Folder("Raw", When::photo, Role::photos, {}, "RAWs"));
    // Footage and cameras are looked up separately, so two video folders side by side are both
    // found.
    EXPECT_EQ(t.footagePath(), "Media/Clips");
    EXPECT_EQ(t.camerasPath(), "Media/A");
    EXPECT_EQ(t.videoCameraFolder()->name, "A");
    EXPECT_EQ(t.audioPath(), "Sound");
    EXPECT_FALSE(t.filesStraightInProject());

    const FolderTemplate empty({}, DateStyle::iso, true, {}, "e");
    EXPECT_EQ(empty.photosPath(), std::nullopt);
    EXPECT_EQ(empty.camerasPath(), std::nullopt);
    EXPECT_EQ(empty.photoCameraFolder(), std::nullopt);
    EXPECT_FALSE(empty.photosInOne());
    EXPECT_TRUE(empty.filesStraightInProject());
    const FolderTemplate videoOnly({}, DateStyle::iso, true, {Folder("Footage", When::video, Role::cameras)}, "v");
    // A video folder alone doesn't change this: without a folder for photos, files go straight
    // into the project.
    EXPECT_TRUE(videoOnly.filesStraightInProject());
}
