/*
 * These tests pin the JSON of the shoot-day page, the phone link, the ticks sent from a phone and
 * the pending switch-offs. Each type is written, compared key by key, read back, and then read
 * from damaged copies that must fail at a named path. Phone links and switch-offs hold dates, so
 * they are read in both date forms, while a tick counts whole milliseconds and needs no form. One
 * further test covers the copy meant for the server, in which the media sources are blanked.
 */
#include "ShareFixtures.h"

#include "Support/HostileJson.h"

#include <gtest/gtest.h>

using namespace wendle;
using namespace ShareFixtures;
using JsonKit::DateForm;
using JsonKit::Json;

TEST(ShootDay, FreshValuesWriteExactlyTheirKeys) {
    // A new page starts at version 1. Its empty lists and the empty media object are written,
    // whereas the unset board, logo, hideStudio and preview leave no key.
    const Json fresh = ShootDaySnapshot(kBoard, "T", "", {}, {}, {}).toJson();
    EXPECT_EQ(fresh, (Json{{"version", 1},
                           {"boardID", "6F1C2E7A-0B4D-4C1E-9A3B-5D2F8E7C6A10"},
                           {"title", "T"},
                           {"studio", ""},
                           {"days", Json::array()},
                           {"scenes", Json::array()},
                           {"media", Json::object()}}));

    ShootDaySnapshot shown = fullShootDay();
    // Set to false on purpose: the key must still appear, since unset and false are different
    // states here.
    shown.hideStudio = false;
    const Json full = shown.toJson();
    EXPECT_EQ(keysOf(full), (std::set<std::string>{"version", "boardID", "title", "studio", "days", "scenes", "media",
                                                   "board", "logo", "hideStudio", "preview"}));
    EXPECT_EQ(full["hideStudio"], false);
    // The second shot has no frame, so its key is missing, while the false flags must and done are
    // written because the reader insists on must.
    const Json bareShot = full["scenes"][0]["shots"][1];
    EXPECT_EQ(keysOf(bareShot), (std::set<std::string>{"id", "number", "summary", "framing", "movement", "lens",
                                                       "talent", "must", "done"}));
    EXPECT_EQ(bareShot["must"], false);
    EXPECT_EQ(full["scenes"][0]["shots"][0]["done"], false);
    // The frame holds the key of an entry in media, character for character; the two have to match
    // for the picture to be found.
    EXPECT_EQ(full["scenes"][0]["shots"][0]["frame"], "m:F00D.jpg|t1f0");

    const PhoneLink phone("tok", at(1773480413));
    EXPECT_TRUE(phone.isOn());
    EXPECT_EQ(phone.toJson(DateForm::internet), (Json{{"token", "tok"}, {"created", "2026-03-14T09:26:53Z"}}));
    PhoneLink off = phone;
    // The link is on while revoked is unset, the same rule as for a client link.
    off.revoked = at(1773480414);
    EXPECT_FALSE(off.isOn());

    // A time of 0 is a real value and is written; only the unset made is left out. The id comes
    // out in upper case without braces.
    EXPECT_EQ(PhoneTick(kShot, true, 0, std::nullopt).toJson(),
              (Json{{"shot", "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"}, {"done", true}, {"at", 0}}));
    // The two ticks differ in nothing but made, so leaving it out of the comparison would make
    // them equal.
    EXPECT_NE(PhoneTick(kShot, true, 5, 1), PhoneTick(kShot, true, 5, 2));
}

TEST(ShootDay, RoundTrips) {
    const ShootDaySnapshot day = fullShootDay();
    // The page is read back from text without a date form being named.
    const auto back = JsonKit::readText<ShootDaySnapshot>(*JsonKit::dump(day.toJson()));
    ASSERT_TRUE(back) << back.problem().text().toStdString();
    EXPECT_EQ(*back, day);

    for (DateForm form : {DateForm::reference, DateForm::internet}) {
        // The second link has just a token and a creation date, so the unset optionals have to
        // come back unset.
        for (PhoneLink link : {fullPhoneLink(), PhoneLink("tok", at(1773480413))}) {
            const auto read = readIn<PhoneLink>(*JsonKit::parse(*JsonKit::dump(link.toJson(form))), form);
            ASSERT_TRUE(read) << read.problem().text().toStdString();
            EXPECT_EQ(*read, link);
        }
        const PendingSwitchOff entry(PendingSwitchOff::Kind::phoneLink, kBoard, kBoard, at(1773480413));
        const auto read = readIn<PendingSwitchOff>(entry.toJson(form), form);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, entry);
    }
    // Zero is the smallest count allowed and must not be taken for a missing one: an unset applied
    // would not equal 0 in the check below.
    const auto applied = readIn<PhoneLink>(Json{{"token", "t"}, {"created", 1.5}, {"applied", 0}}, DateForm::reference);
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->applied, 0);

    // Here at is 0 and made is large, so a reader that swapped or merged the two fields would be
    // caught.
    const PhoneTick mine(kShot, false, 0, 1773480413123);
    EXPECT_EQ(*JsonKit::read<PhoneTick>(mine.toJson()), mine);
    // The id is given in lower case, which the reader accepts although the writer uses upper case.
    // A tick without made is complete and leaves it unset.
    const auto noMade = JsonKit::read<PhoneTick>(Json{{"shot", "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"}, {"done", true},
                                                      {"at", 1773480413123}});
    ASSERT_TRUE(noMade);
    EXPECT_FALSE(noMade->made);
}

TEST(ShootDay, ForServerBlanksTheSourcesOfTheDayAndItsPage) {
    const ShootDaySnapshot day = fullShootDay();
    // forServer returns a changed copy; day keeps its sources, which is why the comparisons below
    // can use it as the original.
    const ShootDaySnapshot sent = day.forServer();
    for (const auto& [key, entry] : sent.media) EXPECT_EQ(entry.source, "") << key.toStdString();
    ASSERT_TRUE(sent.board);
    // The client page nested in the day has media of its own, so it has to go through its own
    // forServer and not be copied as it is.
    EXPECT_EQ(*sent.board, day.board->forServer());
    EXPECT_EQ(sent.logo, day.logo);  // publishing removes the logo's source
    EXPECT_EQ(sent.scenes, day.scenes);
    // Applying it twice must change nothing more, so a caller may pass on a copy that has already
    // been through it.
    EXPECT_EQ(sent.forServer(), sent);
    EXPECT_EQ(sent.toJson()["media"]["m:F00D.jpg|t1f0"]["source"], "");
    // Only the source is emptied. The edits remain, as does the key, so the shots still find their
    // pictures.
    EXPECT_EQ(sent.toJson()["media"]["m:F00D.jpg|t1f0"]["edits"], day.toJson()["media"]["m:F00D.jpg|t1f0"]["edits"]);

    ShootDaySnapshot noBoard = day;
    noBoard.board.reset();
    // A day without a client page must stay without one and not gain an empty page.
    EXPECT_FALSE(noBoard.forServer().board);
}

TEST(ShootDay, ReadersAreStrict) {
    // The failing path is built up through nested lists and objects, with indices from 0: days[1]
    // is the second day. An error in the client page gets the prefix "board.".
    expectStrict<ShootDaySnapshot>(
        fullShootDay().toJson(),
        {
            {"no version", [](Json& j) { j.erase("version"); }, "version"},
            {"no media", [](Json& j) { j.erase("media"); }, "media"},
            {"a day that is not text", [](Json& j) { j["days"][1] = 2; }, "days[1]"},
            {"scene without a day", [](Json& j) { j["scenes"][0].erase("day"); }, "scenes[0].day"},
            {"shot without must", [](Json& j) { j["scenes"][0]["shots"][1].erase("must"); }, "scenes[0].shots[1].must"},
            {"shot id not a uuid", [](Json& j) { j["scenes"][0]["shots"][0]["id"] = "1A"; }, "scenes[0].shots[0].id"},
            {"page element kind unknown", [](Json& j) { j["board"]["elements"][0]["kind"] = "x"; },
             "board.elements[0].kind"},
            {"no optional fields",
             [](Json& j) {
                 // The frame is optional per shot, so it is removed together with the page's own
                 // optional fields; the result must still read.
                 for (const char* k : {"board", "logo", "hideStudio", "preview"}) j.erase(k);
                 j["scenes"][0]["shots"][0].erase("frame");
             },
             std::nullopt},
        },
        [](const Json& j) { return JsonKit::read<ShootDaySnapshot>(j); });

    // The text form is used because rows put in dates with a fraction or without a zone. The field
    // applied has to be a whole number from 0 up, so 1.5 and -1 both fail.
    expectStrict<PhoneLink>(
        fullPhoneLink().toJson(DateForm::internet),
        {
            {"no token", [](Json& j) { j.erase("token"); }, "token"},
            {"no created", [](Json& j) { j.erase("created"); }, "created"},
            {"sent with a fraction", [](Json& j) { j["sent"] = "2026-03-14T09:26:53.1Z"; }, "sent"},
            {"revoked without a zone", [](Json& j) { j["revoked"] = "2026-03-14T09:26:53"; }, "revoked"},
            {"applied as a fraction", [](Json& j) { j["applied"] = 1.5; }, "applied"},
            {"applied below zero", [](Json& j) { j["applied"] = -1; }, "applied"},
            {"nulls for the optionals",
             [](Json& j) {
                 for (const char* k : {"revoked", "sent", "applied", "sentVersion"}) j[k] = nullptr;
             },
             std::nullopt},
        },
        [](const Json& j) { return readIn<PhoneLink>(j, DateForm::internet); });

    // Both at and made are whole numbers, and at is in milliseconds: 1773480413123 is 123 ms after
    // 09:26:53.
    const Json tick{{"shot", "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"}, {"done", true}, {"at", 1773480413123}, {"made", 1}};
    // The upper limit is tested from both sides: kLastMillisecond reads and one more fails. The
    // value 18446744073709551615 does not fit a signed 64-bit number and must be refused, not
    // wrapped round to -1.
    expectStrict<PhoneTick>(
        tick,
        {
            {"no at", [](Json& j) { j.erase("at"); }, "at"},
            {"no shot", [](Json& j) { j.erase("shot"); }, "shot"},
            {"at below zero", [](Json& j) { j["at"] = -1; }, "at"},
            {"at past the year 9999", [](Json& j) { j["at"] = PhoneTick::kLastMillisecond + 1; }, "at"},
            {"at beyond 64 bits", [](Json& j) { j["at"] = 18446744073709551615ull; }, "at"},
            {"made with a fraction", [](Json& j) { j["made"] = 1773480413.5; }, "made"},
            {"made below zero", [](Json& j) { j["made"] = -5; }, "made"},
            {"at as text", [](Json& j) { j["at"] = "1773480413123"; }, "at"},
            {"the last millisecond", [](Json& j) { j["at"] = PhoneTick::kLastMillisecond; }, std::nullopt},
            {"null made", [](Json& j) { j["made"] = nullptr; }, std::nullopt},
        },
        [](const Json& j) { return JsonKit::read<PhoneTick>(j); });

    // A quarter second is exact in binary, so it can be compared directly. Without a form the date
    // is written in seconds since 2001: 1773480413.25 - 978307200 = 795173213.25.
    const Json entry = PendingSwitchOff(PendingSwitchOff::Kind::clientLink, kLink, kBoard, at(1773480413.25)).toJson();
    EXPECT_EQ(keysOf(entry), (std::set<std::string>{"kind", "id", "board", "since"}));
    EXPECT_EQ(entry["since"], 795173213.25);
    // The kind must match a known word exactly, case included, unlike an opening's device, which
    // may be any text. A date as text fails because this read expects the reference form.
    expectStrict<PendingSwitchOff>(
        entry,
        {
            {"unknown kind", [](Json& j) { j["kind"] = "boardLink"; }, "kind"},
            {"kind in another case", [](Json& j) { j["kind"] = "ClientLink"; }, "kind"},
            {"no since", [](Json& j) { j.erase("since"); }, "since"},
            {"since as text", [](Json& j) { j["since"] = "2026-03-14T09:26:53Z"; }, "since"},
            {"no board", [](Json& j) { j.erase("board"); }, "board"},
        },
        [](const Json& j) { return JsonKit::read<PendingSwitchOff>(j); });
}

TEST(ShootDay, SurvivesHostileInput) {
    // A path joins the names with dots, and the media key contains a dot itself, so it has to be
    // written exactly as the fixture has it. If the fixture's key changes, these entries must
    // follow.
    std::vector<std::string> nullable{"board", "logo", "hideStudio", "preview", "logo.hash", "logo.source",
                                      "scenes[].shots[].frame", "media.m:F00D.jpg|t1f0.hash",
                                      "media.m:F00D.jpg|t1f0.posterHash", "media.m:F00D.jpg|t1f0.edits",
                                      "media.m:F00D.jpg|t1f0.edits.crop"};
    ShootDaySnapshot day = fullShootDay();
    day.board.reset();  // the page's own sweep is the snapshot suite's
    HostileJson::checkReader<ShootDaySnapshot>(day.toJson(), HostileJson::nullableAt(nullable));
    HostileJson::checkReader<PhoneLink>(fullPhoneLink().toJson(),
                                        HostileJson::nullableAt({"revoked", "sent", "applied", "sentVersion"}));
    // checkReader is given no date form, so the text form goes through check with a reader of its
    // own.
    HostileJson::check(fullPhoneLink().toJson(DateForm::internet),
                       [](const std::string& t) { return readRecordIn<PhoneLink>(t, DateForm::internet); },
                       HostileJson::nullableAt({"revoked", "sent", "applied", "sentVersion"}));
    // Only made may be null in a tick; shot, done and at are required.
    HostileJson::checkReader<PhoneTick>(PhoneTick(kShot, true, 1773480413123, 1773480413000).toJson(),
                                        HostileJson::nullableAt({"made"}));
    // The list is empty because an entry has no optional field: a null for kind, id, board or
    // since has to be refused.
    HostileJson::checkReader<PendingSwitchOff>(
        PendingSwitchOff(PendingSwitchOff::Kind::phoneLink, kBoard, kBoard, at(1773480413.25)).toJson(),
        HostileJson::nullableAt({}));
}
