/*
 * Runs a LocalServerWriter against servers on loopback and checks both what it returns and what it
 * sent. A test points the shared setting at a StandIn with use(), queues canned chat replies,
 * calls writeUp or fill, then reads back the requests the server heard. Replies are used up in the
 * order they were queued, and chats() keeps growing through a test, so indexes into it count from
 * the test's start. Failures arrive as WriterProblem, which problemOf turns into text to compare.
 * A SilentServer gives no answer: it serves for deadlines, and its accepted() count shows whether
 * anything tried to connect.
 */
#include "WriterStandIn.h"

#include "WendleCore/Writing/HouseStyleText.h"
#include "WendleWriting/LocalServerWriter.h"
#include "WendleWriting/WriterProblem.h"

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <QNetworkProxy>

using namespace wendle;
using writerStandIn::chatAnswer;
using writerStandIn::Canned;
using writerStandIn::SilentServer;
using writerStandIn::StandIn;

namespace {

const std::string kChat = "/v1/chat/completions";
// The fallback sentence: server errors, unreadable answers, a passed deadline and a stopped call
// all end in it, so a match alone doesn't tell which of them happened.
const QString kGeneric = QStringLiteral("The writer couldn't finish. Try again.");
const QString kTooLong = QStringLiteral("That's too long for the on-device writer. Try a shorter part of it.");
const QString kLanguages = QStringLiteral("The on-device writer only handles some languages. Try English.");

// The last member decides how the box is asked: false expects plain text back, true sends a schema
// and expects a JSON record with a "lines" array.
const HouseStyle::Field kTextBox{QStringLiteral("goal"), QStringLiteral("Goal"), QStringLiteral("A short overview."), false};
const HouseStyle::Field kListBox{QStringLiteral("wants"), QStringLiteral("What the client wants"),
                                 QStringLiteral("Short dot points."), true};

// Only some of the record's eleven properties have a box here, and "cover" has no property in the
// record at all, so a fill gives back no entry for it.
std::vector<HouseStyle::Field> briefFields() {
    return {
        kTextBox,
        {QStringLiteral("wants"), QStringLiteral("Wants"), QStringLiteral("Dot points."), true},
        {QStringLiteral("tone"), QStringLiteral("Tone"), QStringLiteral("A few words."), false},
        {QStringLiteral("cover"), QStringLiteral("Cover"), QStringLiteral("A title."), false},
        {QStringLiteral("nextSteps"), QStringLiteral("Next steps"), QStringLiteral("Dot points."), true},
    };
}

// Holds all eleven properties, because a record lacking one is refused whole. The values mix real
// text with filler: of the three wants only "Golden light" survives. Empty lists are spelled
// json::array() since empty braces don't make an empty array in nlohmann::json.
nlohmann::json briefRecord() {
    return {{"goal", "Make a film."}, {"deliverables", nlohmann::json::array()},
            {"wants", {"", "N/A", "Golden light"}}, {"locations", nlohmann::json::array()},
            {"shootDays", nlohmann::json::array()}, {"tone", {"warm", "quiet", "honest"}},
            {"talent", nlohmann::json::array()}, {"kit", nlohmann::json::array()},
            {"idea", ""}, {"approach", "Not specified."}, {"nextSteps", {"Book the crew"}}};
}

nlohmann::json bodyOf(const writerStandIn::Heard& h) { return nlohmann::json::parse(h.body); }

class LocalServerWriterTest : public ::testing::Test {
protected:
    // Declaration order matters here: setting takes its path from dir and writer takes setting, so
    // each must be built after the one it needs. Destruction runs the other way, which removes the
    // folder last.
    QTemporaryDir dir;
    WriterSetting setting{dir.filePath(QStringLiteral("writer.ini"))};
    // The first number is the time limit in milliseconds for a server that doesn't answer; the
    // deadline test builds its own writer with 300 there to keep the wait short.
    LocalServerWriter writer{setting, {4000, 2000}};
    // Stays false throughout. The test that stops a call uses a flag of its own.
    std::atomic<bool> stop{false};

    // The writer already exists when this runs, so the tests rely on it looking at the setting
    // again for later calls.
    void use(const QString& address) { setting.write(address); }
    QString writeUp(const HouseStyle::Field& field, const QString& notes, const QStringList& avoid = {}) {
        return writer.writeUp(field, notes, QStringLiteral("Harbour"), {}, avoid, stop);
    }
    std::map<QString, QString> fill(const QString& brief) { return writer.fill(brief, briefFields(), {}, {}, stop); }
    // The message of what `call` throws; empty when it throws nothing.
    static QString problemOf(const std::function<void()>& call) {
        // Only WriterProblem is caught. Any other exception passes through and fails the test, so
        // a wrong exception type can't be mistaken for a message.
        try {
            call();
        } catch (const WriterProblem& p) {
            return p.message();
        }
        return {};
    }
};

// Walks one writer through each status. The order of the cases counts: the ready one comes last,
// so that the final check has a successful probe to forget.
TEST_F(LocalServerWriterTest, TheStatusFollowsTheSettingAndTheLastProbe) {
    StandIn server;
    SilentServer silent;
    const int port = [] {
        StandIn gone;
        return gone.port();
    }();
    // The address with a user and password names a port that really listens. It must be turned
    // down by its form alone, which the zero accepted() count after the loop confirms.
    const struct {
        QString address;
        WriterStatus status;
    } cases[] = {
        {QString(), WriterStatus::notSetUp},
        {QStringLiteral("http://10.1.2.3:8080"), WriterStatus::notOnThisComputer},
        {QStringLiteral("http://example.com"), WriterStatus::notOnThisComputer},
        {QStringLiteral("http://user:pw@127.0.0.1:%1").arg(silent.port()), WriterStatus::notOnThisComputer},
        {QStringLiteral("http://127.0.0.1:%1").arg(port), WriterStatus::notAnswering},
        {server.address(), WriterStatus::ready},
    };
    for (const auto& c : cases) {
        use(c.address);
        EXPECT_NE(writer.status(), WriterStatus::ready) << c.address.toStdString();  // not before a probe
        EXPECT_EQ(writer.probe(), c.status) << c.address.toStdString();
        EXPECT_EQ(writer.status(), c.status) << c.address.toStdString();
        if (c.status == WriterStatus::ready) continue;
        // Taken after the probe, so the comparison covers only the two calls below: a refused
        // write-up or fill must not reach a server used for another case.
        const std::size_t before = server.heard().size();
        EXPECT_EQ(problemOf([&] { writeUp(kTextBox, QStringLiteral("notes")); }), message(c.status));
        EXPECT_EQ(problemOf([&] { fill(QStringLiteral("A brief.")); }), message(c.status));
        EXPECT_EQ(server.heard().size(), before);
    }
    EXPECT_EQ(silent.accepted(), 0);
    // The ready case did send its probe to this server, but a probe is not a chat, so the count
    // stays at zero.
    EXPECT_EQ(server.chats().size(), 0u);
    // Another address forgets the probe of the last one.
    use(server.address() + QStringLiteral("/other"));
    EXPECT_EQ(writer.status(), WriterStatus::notAnswering);
}

TEST_F(LocalServerWriterTest, EachKindOfBoxAsksWithItsTemperatureAndSchema) {
    StandIn server;
    use(server.address());
    // Queued in the order of the calls below: plain text for the text box, a "lines" record for
    // the list box, then the full brief record.
    server.queue(kChat, chatAnswer("A film about the harbour."));
    server.queue(kChat, chatAnswer(R"({"lines":["Golden light"]})"));
    server.queue(kChat, chatAnswer(briefRecord().dump()));
    EXPECT_EQ(writeUp(kTextBox, QStringLiteral("harbour film")), QStringLiteral("A film about the harbour."));
    EXPECT_EQ(writeUp(kListBox, QStringLiteral("golden light")), QStringLiteral("Golden light"));
    fill(QStringLiteral("The brief."));

    const auto chats = server.chats();
    ASSERT_EQ(chats.size(), 3u);
    // Pins the length of the rules text, so an edit that changes the length has to change this
    // number too.
    ASSERT_EQ(HouseStyle::rules().size(), 814);
    for (const auto& chat : chats) {
        const auto body = bodyOf(chat);
        ASSERT_EQ(body["messages"].size(), 2u);
        EXPECT_EQ(body["messages"][0]["role"], "system");
        EXPECT_EQ(body["messages"][0]["content"], HouseStyle::rules().toStdString());
        EXPECT_EQ(body["messages"][1]["role"], "user");
        EXPECT_EQ(body["stream"], false);
    }
    const auto text = bodyOf(chats[0]);
    EXPECT_DOUBLE_EQ(text["temperature"].get<double>(), 0.6);
    // A text box gets free text back, so neither the request nor its prompt may mention a schema.
    EXPECT_FALSE(text.contains("response_format"));
    EXPECT_EQ(text["messages"][1]["content"].get<std::string>().find("schema"), std::string::npos);

    const auto list = bodyOf(chats[1]);
    EXPECT_DOUBLE_EQ(list["temperature"].get<double>(), 0.5);
    EXPECT_EQ(list["response_format"]["type"], "json_schema");
    EXPECT_EQ(list["response_format"]["json_schema"]["name"], "Lines");
    EXPECT_EQ(list["response_format"]["json_schema"]["strict"], true);
    const auto& lines = list["response_format"]["json_schema"]["schema"];
    EXPECT_EQ(lines["required"], nlohmann::json({"lines"}));
    EXPECT_EQ(lines["additionalProperties"], false);
    EXPECT_EQ(lines["properties"]["lines"]["description"],
              "One entry per item, each short and plain. Only items in the notes.");
    // The schema also goes into the prompt, as sent.
    const std::string listPrompt = list["messages"][1]["content"];
    const std::size_t schemaAt = listPrompt.find("schema:\n");
    ASSERT_NE(schemaAt, std::string::npos);
    // The 8 skips "schema:\n" itself (seven characters and the line break). Parsing runs to the
    // end of the prompt, so the schema must come last: any text after it would make the parse
    // throw. The comparison is by value and ignores key order.
    EXPECT_EQ(nlohmann::json::parse(listPrompt.substr(schemaAt + 8)), lines);

    const auto brief = bodyOf(chats[2]);
    EXPECT_DOUBLE_EQ(brief["temperature"].get<double>(), 0.4);
    EXPECT_EQ(brief["response_format"]["json_schema"]["name"], "BriefBoxes");
    const auto& boxes = brief["response_format"]["json_schema"]["schema"];
    // (The stand-in's JSON sorts keys; the order sent is read from the raw text.)
    const std::vector<std::string> names{"goal", "deliverables", "wants", "locations", "shootDays", "tone",
                                         "talent", "kit", "idea", "approach", "nextSteps"};
    EXPECT_EQ(boxes["required"], nlohmann::json(names));
    // Each search starts at the previous hit, so a property sent too early is not found again and
    // gives npos. The next search then starts at npos and fails too, which means the first name
    // reported is the one out of place. The ":{" in the pattern matches a property's definition
    // and not its mention in the "required" list.
    std::size_t at = chats[2].body.find("\"response_format\"");
    for (const auto& name : names) {
        EXPECT_EQ(boxes["properties"][name]["description"].is_string(), true) << name;
        const std::size_t next = chats[2].body.find("\"" + name + "\":{", at);
        EXPECT_NE(next, std::string::npos) << name;
        at = next;
    }
    EXPECT_EQ(boxes["properties"].size(), 11u);
    EXPECT_EQ(boxes["properties"]["tone"]["description"],
              "Three to five words or short phrases from the brief that describe the feel. Empty if the brief doesn't "
              "describe one.");
}

TEST_F(LocalServerWriterTest, AWriteUpIsCleanedAndRetriedOnceForStockPhrases) {
    StandIn server;
    use(server.address());
    // One reply covers three clean-ups: the dash and spaces around "one" go, the blank entries are
    // dropped and the first letter is raised, giving "One". No stock phrase is in it, so a single
    // chat is enough.
    server.queue(kChat, chatAnswer(R"({"lines":[" - one ","",""]})"));
    EXPECT_EQ(writeUp(kListBox, QStringLiteral("one")), QStringLiteral("One"));
    EXPECT_EQ(server.chats().size(), 1u);

    server.queue(kChat, chatAnswer("A seamless film about the harbour."));
    // The second answer still holds the stock word and is returned all the same: there is one
    // retry, not a loop until the text is clean.
    server.queue(kChat, chatAnswer("Still a seamless film."));
    EXPECT_EQ(writeUp(kTextBox, QStringLiteral("harbour film")), QStringLiteral("Still a seamless film."));
    // A copy of what was heard so far, so it has to be fetched again after further calls. It holds
    // one chat from the list box and two from this write-up; index 2 is the retry.
    auto chats = server.chats();
    ASSERT_EQ(chats.size(), 3u);
    const auto retry = bodyOf(chats[2]);
    EXPECT_DOUBLE_EQ(retry["temperature"].get<double>(), 0.4);
    EXPECT_FALSE(retry.contains("response_format"));
    const auto& history = retry["messages"];
    // The retry carries the whole conversation: the rules, the unchanged first prompt, the model's
    // first answer and the request to reword it.
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[1], bodyOf(chats[1])["messages"][1]);
    EXPECT_EQ(history[2]["role"], "assistant");
    EXPECT_EQ(history[2]["content"], "A seamless film about the harbour.");
    EXPECT_EQ(history[3]["content"],
              "Say that again in plainer words, without: seamless. Keep the facts and the shape. Just the text.");

    // A list box's retry asks for plain text; the user's own avoid word counts too.
    server.queue(kChat, chatAnswer(R"({"lines":["Moody harbour shots"]})"));
    server.queue(kChat, chatAnswer("Harbour shots"));
    // The avoid word is found whatever its case: "Moody" is passed in and the retry names it as
    // "moody". The retry's answer is plain text, not a record, and still becomes the list box's
    // text.
    EXPECT_EQ(writeUp(kListBox, QStringLiteral("harbour"), {QStringLiteral("Moody")}), QStringLiteral("Harbour shots"));
    chats = server.chats();
    ASSERT_EQ(chats.size(), 5u);
    EXPECT_FALSE(bodyOf(chats[4]).contains("response_format"));
    EXPECT_EQ(bodyOf(chats[4])["messages"][3]["content"],
              "Say that again in plainer words, without: moody. Keep the facts and the shape. Just the text.");
}

// A server that puts the model's reasoning ahead of the answer: the answer
// alone is the text, the record and what the conversation remembers.
TEST_F(LocalServerWriterTest, ReasoningAheadOfTheAnswerIsLeftOut) {
    StandIn server;
    use(server.address());
    const std::string thinking = "<think>\nThe notes say harbour; keep it short: Here's a plan.\n</think>\n\n";
    // The stock word is there to force a retry, because only the retry's history shows what was
    // remembered as the assistant's answer.
    server.queue(kChat, chatAnswer(thinking + "A seamless film about the harbour."));
    server.queue(kChat, chatAnswer(thinking + "A film about the harbour."));
    EXPECT_EQ(writeUp(kTextBox, QStringLiteral("harbour film")), QStringLiteral("A film about the harbour."));
    const auto retry = bodyOf(server.chats()[1]);
    const auto& history = retry["messages"];
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[2]["content"], "A seamless film about the harbour.");

    // The tag is recognised in capitals and without line breaks around it. Left in place, it would
    // stop the rest from parsing as JSON.
    server.queue(kChat, chatAnswer("<THINK>one line each</THINK>" + std::string(R"({"lines":["Golden light"]})")));
    EXPECT_EQ(writeUp(kListBox, QStringLiteral("light")), QStringLiteral("Golden light"));
    server.queue(kChat, chatAnswer(thinking + briefRecord().dump()));
    EXPECT_EQ(fill(QStringLiteral("A brief.")).count(QStringLiteral("goal")), 1u);
    // Reasoning the model mentions later on is part of its text.
    server.queue(kChat, chatAnswer("A film. <think>aside</think>"));
    EXPECT_EQ(writeUp(kTextBox, QStringLiteral("film")), QStringLiteral("A film. <think>aside</think>"));
}

TEST_F(LocalServerWriterTest, ABriefIsCutReadStrictlyAndKeepsOnlyWhatItSays) {
    StandIn server;
    use(server.address());
    server.queue(kChat, chatAnswer(briefRecord().dump()));
    // 7001 characters, with the last one different. Finding 7000 times "a" in the prompt shows
    // that nothing was cut too early, and the missing "Z" shows that the cut falls right after
    // them.
    const QString brief = QString(7000, QLatin1Char('a')) + QLatin1Char('Z');
    const auto boxes = fill(brief);
    const std::map<QString, QString> expected{
        {QStringLiteral("goal"), QStringLiteral("Make a film.")},
        {QStringLiteral("wants"), QStringLiteral("Golden light")},
        {QStringLiteral("tone"), QStringLiteral("Warm \u00B7 quiet \u00B7 honest")},
        {QStringLiteral("nextSteps"), QStringLiteral("Book the crew")},
    };
    EXPECT_EQ(boxes.size(), expected.size());
    for (const auto& [key, text] : expected) {
        ASSERT_TRUE(boxes.count(key)) << key.toStdString();
        // Compared in lower case, so this test leaves open which letters are raised.
        EXPECT_EQ(boxes.at(key).toLower(), text.toLower()) << key.toStdString();
    }
    const std::string prompt = bodyOf(server.chats()[0])["messages"][1]["content"];
    EXPECT_NE(prompt.find(std::string(7000, 'a')), std::string::npos);
    EXPECT_EQ(prompt.find(std::string(7000, 'a') + "Z"), std::string::npos);

    // Each of these spoils the whole fill: a missing property, a list where text belongs, text
    // that isn't JSON, and valid JSON that isn't an object. The other ten good properties don't
    // rescue a record.
    auto lacking = briefRecord();
    lacking.erase("nextSteps");
    auto mistyped = briefRecord();
    mistyped["goal"] = nlohmann::json::array({"Make a film."});
    for (const std::string& content : {lacking.dump(), mistyped.dump(), std::string("not json"), std::string("[]")}) {
        server.queue(kChat, chatAnswer(content));
        EXPECT_EQ(problemOf([&] { fill(QStringLiteral("A brief.")); }), kGeneric) << content;
    }
}

// The setting changed while the server was being asked: the chat still goes
// to the server asked, never to one that was not, and no address it was
// changed to turns into a failure.
TEST_F(LocalServerWriterTest, TheChatGoesToTheServerItsProbeAsked) {
    StandIn other;
    for (const QString& changedTo : {other.address(), QString(), QStringLiteral("http://10.1.2.3:8080")}) {
        // New for each round, so its chat count starts from zero, while the other server lasts
        // through all rounds and collects anything wrongly sent to it.
        StandIn probed;
        use(probed.address());
        // The change happens while the probe is being answered, which places it between the
        // writer's choice of server and its chat.
        probed.whenAsked("/v1/models", [&] { setting.write(changedTo); });
        probed.queue(kChat, chatAnswer("The goal."));
        // A chat sent to the wrong server would succeed with this text, so a mix-up shows as a
        // wrong answer and not as a vague failure.
        other.queue(kChat, chatAnswer("Another server."));
        EXPECT_EQ(writeUp(kTextBox, QStringLiteral("notes")), QStringLiteral("The goal.")) << changedTo.toStdString();
        EXPECT_EQ(probed.chats().size(), 1u) << changedTo.toStdString();
    }
    EXPECT_TRUE(other.heard().empty());
}

TEST_F(LocalServerWriterTest, FailuresBecomeOneSentenceAndNothingLeavesThisComputer) {
    StandIn server;
    SilentServer elsewhere;
    use(server.address());
    // The redirect points at a listening server, so following it would show up in accepted().
    const std::string redirect = elsewhere.address().toStdString() + kChat;
    // A refusal is sorted by words in its body, in any case, and "context" wins over "language"
    // when both occur. Those words count only in a refusal: the HTML page with status 200 contains
    // "context" and still gets the generic sentence. The reply with 1,100,000 leading spaces would
    // be valid JSON, so it is its size that fails it.
    const struct {
        Canned reply;
        QString message;
    } cases[] = {
        {{400, R"({"error":{"message":"the request exceeds the available context size"}})", {}}, kTooLong},
        {{400, "Context too long for this language", {}}, kTooLong},
        {{400, "unsupported locale", {}}, kLanguages},
        {{400, "no such Language", {}}, kLanguages},
        {{400, "blocked by guardrail", {}}, QStringLiteral("The writer wouldn't write this one. Try rewording the notes.")},
        {{500, "internal error", {}}, kGeneric},
        {{302, "", {{"Location", redirect}}}, kGeneric},
        {{200, R"({"choices":[]})", {}}, kGeneric},
        {{200, R"({"choices":[{"message":{"content":7}}]})", {}}, kGeneric},
        // The server ran out of room and broke the text off.
        {{200, R"({"choices":[{"message":{"content":"We open at da"},"finish_reason":"length"}]})", {}}, kTooLong},
        // Only the model's reasoning, finished or not: no answer.
        {{200, R"({"choices":[{"message":{"content":"<think>The notes say 8am.</think>\n "}}]})", {}}, kGeneric},
        {{200, R"({"choices":[{"message":{"content":"<think>The notes say"}}]})", {}}, kGeneric},
        {{200, "<html>context</html>", {}}, kGeneric},
        {{200, std::string(1'100'000, ' ') + R"({"choices":[{"message":{"content":"x"}}]})", {}}, kGeneric},
    };
    for (const auto& c : cases) {
        // One reply per case. A call that left its reply unused would hand it to the next case.
        server.queue(kChat, c.reply);
        EXPECT_EQ(problemOf([&] { writeUp(kTextBox, QStringLiteral("notes")); }), c.message) << c.reply.body.substr(0, 80);
    }
    EXPECT_EQ(elsewhere.accepted(), 0);
}

TEST_F(LocalServerWriterTest, AServerThatNeverAnswersEndsAtTheDeadlineOrAtOnceWhenStopped) {
    SilentServer silent;
    use(silent.address());
    LocalServerWriter quick(setting, {300, 2000});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(problemOf([&] { quick.writeUp(kTextBox, QStringLiteral("notes"), {}, {}, {}, stop); }), kGeneric);
    // The lower bound shows that the writer waited out its 300 ms and didn't fail early for
    // another reason.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_TRUE(silent.waitForClose(5000));

    SilentServer held;
    use(held.address());
    // Declared before the future on purpose. If the assertion below ends the test early, the
    // future's destructor waits for the call to finish, and the call still reads this flag.
    std::atomic<bool> stopNow{false};
    auto call = std::async(std::launch::async, [&] {
        return problemOf([&] { writer.fill(QStringLiteral("A brief."), briefFields(), {}, {}, stopNow); });
    });
    // Stopping before the request has arrived would test a call that never got as far as waiting
    // for an answer.
    ASSERT_TRUE(held.waitForRequest(10'000));
    stopNow = true;
    // One second is well under this writer's own 4000 ms limit, so a close within it comes from
    // the flag and not from the deadline.
    EXPECT_TRUE(held.waitForClose(1000));
    EXPECT_EQ(call.get(), kGeneric);
}

// Neither a proxy the environment names nor one set for the whole program
// sees the request (Qt keeps loopback requests off both; the writer's own
// calls also say no proxy).
TEST_F(LocalServerWriterTest, NoProxyIsUsedFromTheEnvironmentOrTheApplication) {
    StandIn server;
    SilentServer proxy;
    use(server.address());
    const QByteArray proxyAddress = proxy.address().toUtf8();
    qputenv("http_proxy", proxyAddress);
    qputenv("HTTP_PROXY", proxyAddress);
    // Proxy settings and environment variables belong to the whole process. They are put back
    // before anything is checked, and the results wait in variables until then, so other tests
    // don't inherit them.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    server.queue(kChat, chatAnswer("A film."));
    const QString fromEnvironment = writeUp(kTextBox, QStringLiteral("film"));
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), static_cast<quint16>(proxy.port())));
    server.queue(kChat, chatAnswer("A film."));
    const QString fromApplication = problemOf([&] { writeUp(kTextBox, QStringLiteral("film")); }).isEmpty()
                                        ? QStringLiteral("written")
                                        : QStringLiteral("failed");
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    EXPECT_EQ(fromEnvironment, QStringLiteral("A film."));
    EXPECT_EQ(fromApplication, QStringLiteral("written"));
    // The two counts belong together: no connection reached the proxy, and both chats reached the
    // server itself.
    EXPECT_EQ(proxy.accepted(), 0);
    EXPECT_EQ(server.chats().size(), 2u);
}

}  // namespace
