/*
 * These tests pin how a shared link's state is written as JSON, read back and refused, and how it
 * behaves in memory. Values mostly come from the shared fixtures, go out through toJson in one of
 * two date forms, and come back through readIn, which must be given the same form or the dates
 * fail. Damaged copies check that a failure names the path of the bad field. The rest covers the
 * rules for a link being on, the fallback between two lists of openings, the server list, the
 * randomness of tokens, and secrets staying out of printed text.
 */
#include "ShareFixtures.h"

#include "Support/HostileJson.h"

#include "WendleCore/Share/ShareServers.h"

#include <gtest/gtest.h>

#include <array>
#include <unordered_set>

using namespace wendle;
using namespace ShareFixtures;
using JsonKit::DateForm;
using JsonKit::Json;

namespace {

// Tests that loop over this list run once per form, so a rule that holds for number dates alone or
// text dates alone shows up as a failure.
constexpr std::array<DateForm, 2> kForms{DateForm::reference, DateForm::internet};

// Used as the trace label, so a failure inside a loop tells which date form was running.
const char* nameOf(DateForm f) { return f == DateForm::reference ? "seconds since 2001" : "internet text"; }

}  // namespace

TEST(ShareState, FreshValuesWriteExactlyTheirKeys) {
    const Json state = ShareState(ShareOptions()).toJson();
    // The link, the publishing fields and the password are unset here and leave no key at all, not
    // a null. The comparison is on the whole object, so an added key fails too.
    EXPECT_EQ(state, (Json{{"options", {{"askToApprove", true}, {"allowComments", true}, {"allowDownload", false}}}}));

    // The fixture's at() takes seconds since 1970: 1773480413 is 09:26:53 UTC on 14 March 2026.
    // The empty lists opens and replies are still written, because the reader refuses a link
    // without them, while the unset revoked and openings are left out.
    const Json link = ShareLink(kLink, "t", at(1773480413)).toJson(DateForm::internet);
    EXPECT_EQ(link, (Json{{"id", "0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9"},
                          {"token", "t"},
                          {"created", "2026-03-14T09:26:53Z"},
                          {"opens", Json::array()},
                          {"replies", Json::array()}}));
    // With openings unset the answer is derived from opens, and an empty opens yields an empty
    // list.
    EXPECT_TRUE(ShareLink(kLink, "t", at(0)).allOpenings().empty());

    EXPECT_EQ(ShareOpening(at(1773480413), std::nullopt).toJson(DateForm::internet),
              (Json{{"at", "2026-03-14T09:26:53Z"}}));
    EXPECT_EQ(ShareOpening(at(1773480413), ShareOpening::Device::tablet).toJson()["device"], "tablet");

    // The set comparisons catch both a missing and an extra key. The full link has no servers key,
    // so the fixture leaves servers unset; they have their own test below.
    const Json full = fullState().toJson();
    EXPECT_EQ(keysOf(full), (std::set<std::string>{"link", "options", "published", "sentVersion", "pdf", "pdfVersion",
                                                   "preview"}));
    EXPECT_EQ(keysOf(full["link"]), (std::set<std::string>{"id", "token", "created", "revoked", "opens", "replies",
                                                           "openings"}));
    EXPECT_EQ(keysOf(full["options"]), (std::set<std::string>{"askToApprove", "allowComments", "allowDownload",
                                                              "password"}));
    // A false flag must be written out. Dropping it would make the options unreadable, since the
    // reader demands each of the three flags.
    EXPECT_EQ(full["options"]["askToApprove"], false);
}

TEST(ShareState, RoundTripsInBothDateForms) {
    // An absent openings list and an empty one mean different things to allOpenings, so both go
    // through the round trip. If the writer dropped empty lists, emptyOpenings would come back as
    // noOpenings and the comparison would fail.
    ShareState noOpenings = fullState();
    noOpenings.link->openings.reset();
    ShareState emptyOpenings = fullState();
    emptyOpenings.link->openings.emplace();
    for (DateForm form : kForms) {
        for (const ShareState& state : {fullState(), noOpenings, emptyOpenings, ShareState(ShareOptions())}) {
            SCOPED_TRACE(nameOf(form));
            // Going through dumped text and a fresh parse, not handing the Json value straight
            // back, also covers how numbers and strings survive as text.
            const auto text = JsonKit::dump(state.toJson(form));
            ASSERT_TRUE(text);
            const auto back = readIn<ShareState>(*JsonKit::parse(*text), form);
            // The assert must come before the dereference below; on failure it prints the reader's
            // own account of what went wrong.
            ASSERT_TRUE(back) << back.problem().text().toStdString();
            EXPECT_EQ(*back, state);
        }
    }
    // The round trip alone would accept a wrong format used the same way on both sides, so these
    // lines fix the text itself: UTC, whole seconds and a closing Z, in nested lists as well.
    const Json wire = fullState().toJson(DateForm::internet);
    EXPECT_EQ(wire["link"]["created"], "2026-03-14T09:26:53Z");
    EXPECT_EQ(wire["link"]["opens"][0], "2026-03-14T09:36:40Z");
    EXPECT_EQ(wire["link"]["replies"][0]["at"], "2026-03-14T10:10:00Z");
    // A file's date keeps its fraction.
    ShareState precise = fullState();
    // An eighth of a second is exact in binary, so the comparison can be exact: 1773480500.125 is
    // written as 795173300.125 seconds since 2001. The text form has no room for this, as its
    // reader refuses fractions.
    precise.published = at(1773480500.125);
    EXPECT_EQ(readIn<ShareState>(precise.toJson(), DateForm::reference)->published, precise.published);
}

TEST(ShareState, ReadersAreStrict) {
    // Each row holds a name, a change to the JSON and the path at which reading must fail. A row
    // with nullopt in place of the path describes a change the reader has to accept.
    const std::vector<Damage> rows{
        {"no options", [](Json& j) { j.erase("options"); }, "options"},
        {"options without a flag", [](Json& j) { j["options"].erase("allowDownload"); }, "options.allowDownload"},
        {"a flag as text", [](Json& j) { j["options"]["allowComments"] = "true"; }, "options.allowComments"},
        {"link without opens", [](Json& j) { j["link"].erase("opens"); }, "link.opens"},
        {"link without replies", [](Json& j) { j["link"].erase("replies"); }, "link.replies"},
        {"link without token", [](Json& j) { j["link"].erase("token"); }, "link.token"},
        {"unknown reply kind", [](Json& j) { j["link"]["replies"][1]["kind"] = "rejected"; }, "link.replies[1].kind"},
        {"reply kind in another case", [](Json& j) { j["link"]["replies"][0]["kind"] = "Approved"; },
         "link.replies[0].kind"},
        {"reply without a note", [](Json& j) { j["link"]["replies"][0].erase("note"); }, "link.replies[0].note"},
        {"opening without a time", [](Json& j) { j["link"]["openings"][0].erase("at"); }, "link.openings[0].at"},
        {"fraction of a second", [](Json& j) { j["link"]["created"] = "2026-03-14T09:26:53.250Z"; }, "link.created"},
        {"no zone", [](Json& j) { j["link"]["opens"][1] = "2026-03-14T09:26:53"; }, "link.opens[1]"},
        {"a date as a number", [](Json& j) { j["published"] = 1773480413; }, "published"},
        {"a bad fingerprint", [](Json& j) { j["preview"] = "preview.jpg"; }, "preview"},
        {"no link, no revoked, no openings",
         [](Json& j) {
             // Both keys may be missing from a link, unlike opens, replies and token, whose
             // removal is an error in the rows above.
             j["link"].erase("revoked");
             j["link"].erase("openings");
         },
         std::nullopt},
        {"nulls for every optional",
         [](Json& j) {
             // For an optional field null counts the same as a missing key, also deep inside a
             // list element.
             for (const char* k : {"published", "sentVersion", "pdf", "pdfVersion", "preview"}) j[k] = nullptr;
             j["options"]["password"] = nullptr;
             j["link"]["openings"][1]["device"] = nullptr;
         },
         std::nullopt},
        {"unknown device words kept",
         [](Json& j) {
             // The device is free text to the reader. A word it does not know must not cost the
             // user the whole state, so it is kept and only kind() leaves it unrecognised.
             j["link"]["openings"][0]["device"] = "Phone";
             j["link"]["openings"][1]["device"] = "<script>watch</script>";
         },
         std::nullopt},
    };
    // The rows are written for the text form: a plain number for published is wrong here but would
    // be a good date in the reference form, where 1773480413 would simply count seconds from 2001.
    expectStrict<ShareState>(fullState().toJson(DateForm::internet), rows,
                             [](const Json& j) { return readIn<ShareState>(j, DateForm::internet); });
    // A date in the file form where text is expected fails, and the other way round.
    EXPECT_FALSE(readIn<ShareState>(fullState().toJson(DateForm::reference), DateForm::internet));
    // Neither reader guesses the form from the value, so a caller that mixes them up gets a
    // failure and not a wrong date.
    EXPECT_FALSE(readIn<ShareState>(fullState().toJson(DateForm::internet), DateForm::reference));
    // The options alone make a readable state; the other top-level fields may be missing.
    EXPECT_TRUE(readIn<ShareState>(Json{{"options", ShareOptions().toJson()}}, DateForm::internet));
}

TEST(ShareState, OpeningDevicesAreKeptAsSentAndKnownOnlyExactly) {
    struct Row {
        const char* device;
        std::optional<ShareOpening::Device> kind;
    };
    // Two results are checked per word: the text as stored and the kind derived from it. "Phone"
    // stays "Phone" but has no kind, because the match respects case.
    const std::vector<Row> rows{
        {"phone", ShareOpening::Device::phone},   {"tablet", ShareOpening::Device::tablet},
        {"computer", ShareOpening::Device::computer}, {"Phone", std::nullopt},
        {"watch", std::nullopt},                  {"", std::nullopt},
    };
    for (const Row& row : rows) {
        // A numeric date needs the reference form; 5.5 is five and a half seconds into 2001.
        const auto o = readIn<ShareOpening>(Json{{"at", 5.5}, {"device", row.device}}, DateForm::reference);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->device, QString(row.device));
        EXPECT_EQ(o->kind(), row.kind) << row.device;
    }
    // With no device there is nothing to match, so kind() is empty, just as for an unknown word.
    EXPECT_FALSE(ShareOpening(at(0), std::nullopt).kind());
    // Building an opening from a device and asking for its kind must give the same device back.
    // The loop follows allDevices, so a device added there is checked without touching this test.
    for (ShareOpening::Device d : ShareOpening::allDevices) EXPECT_EQ(ShareOpening(at(0), d).kind(), d);
}

TEST(ShareState, IsOnAndAllOpeningsFollowTheLink) {
    ShareLink live(kLink, "t", at(0));
    ShareLink off = live;
    // Setting revoked is what switches a link off; the link itself stays in place with its token
    // and lists.
    off.revoked = at(10);
    struct OnRow {
        const char* state;
        std::optional<ShareLink> link;
        bool on;
    };
    for (const OnRow& row : std::vector<OnRow>{{"no link", std::nullopt, false}, {"live", live, true}, {"revoked", off, false}}) {
        ShareState s(ShareOptions{});
        s.link = row.link;
        EXPECT_EQ(s.isOn(), row.on) << row.state;
    }
    // Being on is worked out from the link and its revoked date, with no flag of its own, so
    // clearing the date is enough to switch the same link on again.
    ShareState back(ShareOptions{});
    back.link = off;
    back.link->revoked.reset();
    EXPECT_TRUE(back.isOn());

    // The times are out of order on purpose. The expected 3, 1, 2 in the first row shows that the
    // list is passed on in its stored order, not sorted.
    const std::vector<Date> opens{at(3), at(1), at(2)};
    struct OpenRow {
        const char* name;
        std::optional<std::vector<ShareOpening>> openings;
        std::vector<ShareOpening> expected;
    };
    // Time 9 is not among the opens, so a merge of the two lists would give four entries and fail
    // the last row.
    const std::vector<ShareOpening> reported{ShareOpening(at(9), ShareOpening::Device::computer)};
    const std::vector<OpenRow> rows{
        {"openings absent", std::nullopt,
         {ShareOpening(at(3), std::nullopt), ShareOpening(at(1), std::nullopt), ShareOpening(at(2), std::nullopt)}},
        {"openings empty", std::vector<ShareOpening>{}, {}},
        {"openings reported", reported, reported},
    };
    // When openings is present it replaces opens completely, even when it is empty: the second row
    // has three opens and still expects none. Only an absent list falls back to opens, with each
    // time turned into an opening without a device.
    for (const OpenRow& row : rows) {
        ShareLink l = live;
        l.opens = opens;
        l.openings = row.openings;
        EXPECT_EQ(l.allOpenings(), row.expected) << row.name;
    }

    // The change is made to the copy's nested list. It shows that equality looks inside the link
    // and that the two states do not share that list.
    ShareState a = fullState(), b = a;
    b.link->opens.push_back(at(1));
    EXPECT_NE(a, b);
}

// The share servers a client or phone link was put on: written as address
// texts when known, read back whole; links written before they were kept
// (no key, or null) read as before with none, and any text reads as an
// address (one no server may have is refused when a switch-off is sent).
TEST(ShareState, LinksKeepTheServersTheyWerePutOn) {
    // One address has a port and one has none; neither may gain a trailing slash or lose its port
    // when written as text.
    const std::vector<QUrl> servers{QUrl(QStringLiteral("https://share.example")),
                                    QUrl(QStringLiteral("https://127.0.0.1:8443"))};
    ShareLink link(kLink, "t", at(0));
    link.servers = servers;
    PhoneLink phone(QStringLiteral("t"), at(0));
    phone.servers = servers;
    const Json texts = Json::array({"https://share.example", "https://127.0.0.1:8443"});
    // The servers are not dates, so the same texts are expected in either form.
    for (DateForm form : kForms) {
        SCOPED_TRACE(nameOf(form));
        EXPECT_EQ(link.toJson(form)["servers"], texts);
        EXPECT_EQ(phone.toJson(form)["servers"], texts);
        EXPECT_EQ(*readIn<ShareLink>(link.toJson(form), form), link);
        EXPECT_EQ(*readIn<PhoneLink>(phone.toJson(form), form), phone);
    }
    struct Row {
        const char* what;
        Json servers;
        std::optional<std::vector<QUrl>> read;  // none: the link fails at "servers[0]"
    };
    const std::vector<Row> rows{
        {"none", Json::array(), std::vector<QUrl>{}},
        {"null", nullptr, std::nullopt},
        {"text no server has", Json::array({"not a server"}), std::vector{QUrl(QStringLiteral("not a server"))}},
        {"a number", Json::array({443}), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Setting the key by hand lets one set of rows run against both readers, which have to
        // treat it alike.
        Json j = ShareLink(kLink, "t", at(0)).toJson();
        j["servers"] = row.servers;
        Json p = PhoneLink(QStringLiteral("t"), at(0)).toJson();
        p["servers"] = row.servers;
        const auto readLink = readIn<ShareLink>(j, DateForm::reference);
        const auto readPhone = readIn<PhoneLink>(p, DateForm::reference);
        // An empty read column has two meanings. For null it is the expected value, no list, and
        // reading succeeds; for the array holding 443 it means reading fails. Only an array can
        // therefore count as a failing row.
        const bool fails = row.servers.is_array() && !row.read;
        ASSERT_EQ(bool(readLink), !fails);
        ASSERT_EQ(bool(readPhone), !fails);
        // A failed result holds no value, so the loop must move on before the comparisons below
        // dereference it.
        if (fails) {
            EXPECT_EQ(readLink.problem().path, "servers[0]");
            continue;
        }
        EXPECT_EQ(readLink->servers, row.read);
        EXPECT_EQ(readPhone->servers, row.read);
    }

    // Starting from no list at all, add creates it with the first address. It returns true when
    // the list grew and false when the address was already there, and new addresses go to the end.
    std::optional<std::vector<QUrl>> noted;
    EXPECT_TRUE(ShareServers::add(noted, servers[0]));
    EXPECT_FALSE(ShareServers::add(noted, servers[0]));
    EXPECT_TRUE(ShareServers::add(noted, servers[1]));
    EXPECT_EQ(noted, servers);
}

TEST(ShareToken, IsUrlSafeUnpaddedAndNeverRepeats) {
    // 20000 tokens of 32 bytes give 640000 bytes, enough for the statistics below to have narrow
    // limits.
    constexpr int kSample = 20000;
    std::unordered_set<QString> seen;
    std::array<long, 64> counts{};
    const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::array<long, 256> byteCounts{};
    for (int i = 0; i < kSample; ++i) {
        const QString t = ShareToken::make();
        // 32 bytes are 256 bits, and at 6 bits a letter that takes 43 letters (42 full ones and 4
        // bits over). Padding would make it 44.
        ASSERT_EQ(t.size(), 43);
        // This has to be checked before decoding, because fromBase64 skips letters it does not
        // know by default and would hide them.
        for (QChar c : t) ASSERT_GE(alphabet.indexOf(c), 0) << t.toStdString();
        ASSERT_TRUE(seen.insert(t).second) << "a token came twice";
        const QByteArray bytes = QByteArray::fromBase64(t.toLatin1(), QByteArray::Base64UrlEncoding);
        ASSERT_EQ(bytes.size(), 32);
        // char may be signed, so a byte such as 0xFF could become the index -1 without the cast.
        for (char b : bytes) ++byteCounts[static_cast<unsigned char>(b)];
        // The 43rd letter carries only 4 random bits, so it can be just 16 of the 64 letters.
        // Counting it would skew the tally.
        for (QChar c : t.left(42)) ++counts[static_cast<std::size_t>(alphabet.indexOf(c))];
    }
    for (long c : counts) EXPECT_GT(c, 0);  // every letter of the alphabet turns up
    // Chi-square over the 256 byte values, 255 degrees of freedom: the mean is
    // 255 and the standard deviation about 22.6; 400 is beyond six of them.
    const double expected = kSample * 32.0 / 256;
    // Each byte value is expected 640000 / 256 = 2500 times. A value seen 2600 times adds 100 *
    // 100 / 2500 = 4 to the sum.
    double chi = 0;
    for (long c : byteCounts) chi += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi, 400) << "bytes far from uniform";
    // Too small a sum is suspect as well: 130 lies more than five deviations below the mean, where
    // counts are more even than chance would make them, as with a counter.
    EXPECT_GT(chi, 130) << "bytes too even to be random";
}

TEST(ShareState, SecretsNeverReachAPrinter) {
    const ShareState state = fullState();
    const PhoneLink phone = fullPhoneLink();
    // GoogleTest prints values this way when a comparison fails, so a token or password in the
    // output would end up in test logs. The state appears twice because it holds two secrets.
    const std::vector<std::pair<std::string, QString>> printed{
        {::testing::PrintToString(state), state.link->token},
        {::testing::PrintToString(state), *state.options.password},
        {::testing::PrintToString(*state.link), state.link->token},
        {::testing::PrintToString(state.options), *state.options.password},
        {::testing::PrintToString(phone), phone.token},
    };
    for (const auto& [text, secret] : printed) {
        EXPECT_EQ(text.find(secret.toStdString()), std::string::npos);
        // The placeholder must be there too; otherwise a printer that left the field out, or
        // printed nothing, would pass.
        EXPECT_NE(text.find(kSecretPlaceholder), std::string::npos) << text;
    }
    // A reader's problem names the place, never the value.
    Json j = fullState().toJson();
    // Wrapping the token in an array gives it the wrong type while its text is still in the input,
    // which is when a careless message would quote it.
    j["link"]["token"] = Json::array({j["link"]["token"]});
    const auto r = readIn<ShareState>(j, DateForm::reference);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.problem().text().toStdString().find(state.link->token.toStdString()), std::string::npos);
}

TEST(ShareState, SurvivesHostileInputInBothDateForms) {
    // These are the paths where null is a legal value; the empty brackets stand for any index in
    // the list. A field that becomes optional in the reader needs its path added here.
    const std::vector<std::string> nullable{"link", "published", "sentVersion", "pdf", "pdfVersion", "preview",
                                            "options.password", "link.revoked", "link.openings",
                                            "link.openings[].device"};
    for (DateForm form : kForms) {
        SCOPED_TRACE(nameOf(form));
        // The input is handed over as text, so the reader has to cope with parsing as well as with
        // wrong values; the lambda carries the date form along.
        HostileJson::check(fullState().toJson(form),
                           [form](const std::string& t) { return readRecordIn<ShareState>(t, form); },
                           HostileJson::nullableAt(nullable));
    }
}
