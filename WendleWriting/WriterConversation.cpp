/*
 * Keeps the message history of one chat and adds a prompt and its answer with each successful
 * request. A request is built from a copy of the history, sent through ServerCall, and its reply
 * is parsed, checked for being cut short and stripped of leading reasoning. Only then does the
 * copy replace the history, so a failed request leaves the conversation as it was. Failures on the
 * way become sentences for the user, some chosen by words found in the server's or the network's
 * own text.
 */
#include "WendleWriting/WriterConversation.h"

#include "Common/JsonKit.h"
#include "WendleCore/Writing/HouseStyleText.h"
#include "WendleWriting/ServerCall.h"
#include "WendleWriting/WriterProblem.h"

#include <optional>
#include <string>

namespace wendle {

namespace {

Json chatMessage(const char* role, const QString& content) {
    Json m = Json::object();
    m["role"] = role;
    m["content"] = content.toStdString();
    return m;
}

QString tooLongProblem() { return QStringLiteral("That's too long for the on-device writer. Try a shorter part of it."); }

// The text of `choices[0].message.content`; anything else fails the read.
struct ChatAnswer {
    QString content;
    // The server stopped writing at its length limit: the text breaks off.
    bool cut = false;

    static ChatAnswer fromJson(const Json& v) {
        return JsonKit::require(v, "choices", [](const Json& choices) {
            if (!choices.is_array()) JsonKit::failExpecting("an array", choices);
            if (choices.empty()) JsonKit::fail("no choice");
            const Json& first = choices.front();
            const Json& message = JsonKit::require(first, "message", [](const Json& m) -> const Json& {
                JsonKit::expectObject(m);
                return m;
            });
            const auto finish = first.find("finish_reason");
            // A missing or null finish_reason counts as complete; only the exact string "length"
            // marks the text as cut.
            const bool cut = finish != first.end() && finish->is_string() && finish->get<std::string>() == "length";
            return ChatAnswer{JsonKit::require<QString>(message, "content"), cut};
        });
    }
};

// Some servers put the model's reasoning into the answer, in a block ahead of
// it: the answer is what follows the block. Nothing follows (or the block never
// ends): the model gave no answer.
std::optional<QString> answerPart(const QString& content) {
    static const QLatin1String open("<think>");
    static const QLatin1String close("</think>");
    const QString text = content.trimmed();
    // Only a block at the very start is taken as reasoning, in upper or lower case. Without one,
    // the content is returned as it came, untrimmed.
    if (!text.startsWith(open, Qt::CaseInsensitive)) return content;
    // The first closing mark ends the block. A block followed by "Done" gives "Done"; one that
    // never closes gives none, so unfinished reasoning isn't shown as the answer.
    const qsizetype end = text.indexOf(close, open.size(), Qt::CaseInsensitive);
    if (end < 0) return std::nullopt;
    QString rest = text.mid(end + close.size()).trimmed();
    if (rest.isEmpty()) return std::nullopt;
    return rest;
}

}  // namespace

// The stop flag is held by reference and must outlive the conversation. The deadline applies to
// each request, not to the conversation as a whole.
WriterConversation::WriterConversation(QUrl chat, int deadlineMs, const std::atomic<bool>& stop)
    : chat_(std::move(chat)), deadlineMs_(deadlineMs), stop_(stop), messages_(Json::array()) {
    messages_.push_back(chatMessage("system", HouseStyle::rules()));
}

QString WriterConversation::ask(const QString& prompt, double temperature, const std::optional<Record>& record) {
    QString sent = prompt;
    if (record) {
        const auto schemaText = JsonKit::dump(record->schema, JsonKit::Layout::compact, JsonKit::Keys::asWritten);
        if (!schemaText) throw WriterProblem(WriterProblem::unfinished());
        // The schema goes out twice, here as text and below as response_format, so a server that
        // ignores the latter still sees the wanted shape.
        sent += QStringLiteral("\n\nAnswer with JSON only, in this schema:\n") + QString::fromStdString(*schemaText);
    }
    // Work on a copy: every throw below leaves messages_ without an unanswered prompt. The first
    // request sends two messages, system and user; after its answer the second sends four.
    Json messages = messages_;
    messages.push_back(chatMessage("user", sent));
    Json body = Json::object();
    // Copied rather than moved, because the list is needed again once the answer is in.
    body["messages"] = messages;
    body["temperature"] = temperature;
    body["stream"] = false;
    if (record) {
        Json format = Json::object();
        format["name"] = record->name;
        format["strict"] = true;
        format["schema"] = record->schema;
        body["response_format"] = Json{{"type", "json_schema"}, {"json_schema", std::move(format)}};
    }
    const auto bodyText = JsonKit::dump(body, JsonKit::Layout::compact, JsonKit::Keys::asWritten);
    if (!bodyText) throw WriterProblem(WriterProblem::unfinished());

    ServerCall::Reply reply;
    try {
        reply = ServerCall::send(chat_, QByteArray::fromStdString(*bodyText), deadlineMs_, stop_);
    } catch (const ServerCall::Failed& f) {
        // The network's wording never reaches the user directly. "the server took too long"
        // matches none of the words in problemText, so it becomes the general sentence.
        throw WriterProblem(problemText(f.text()));
    }
    if (reply.status >= 300 && reply.status < 400) throw WriterProblem(WriterProblem::unfinished());  // never followed
    // An error status such as 400 or 500 may carry an explanation in its body, which picks the
    // sentence. A redirect's body isn't looked at.
    if (reply.status < 200 || reply.status >= 300) throw WriterProblem(problemText(QString::fromUtf8(reply.body)));
    const auto answer = JsonKit::readText<ChatAnswer>(std::string_view(reply.body.constData(), reply.body.size()));
    if (!answer) throw WriterProblem(WriterProblem::unfinished());
    // A text cut off mid-way is no answer: the input left the model too little room.
    if (answer->cut) throw WriterProblem(tooLongProblem());
    const std::optional<QString> said = answerPart(answer->content);
    if (!said) throw WriterProblem(WriterProblem::unfinished());

    // The answer is kept without its reasoning block, so later requests don't send that back. The
    // user message kept with it is the one sent, schema text included.
    messages.push_back(chatMessage("assistant", *said));
    messages_ = std::move(messages);
    return *said;
}

// Looks for plain substrings, whatever their case, and the first match wins: a text with both
// "context" and "language" is reported as too long. A new test belongs where its word can't hide a
// more telling one below it.
QString WriterConversation::problemText(const QString& text) {
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("context"))) return tooLongProblem();
    if (lower.contains(QLatin1String("guardrail")))
        return QStringLiteral("The writer wouldn't write this one. Try rewording the notes.");
    if (lower.contains(QLatin1String("language")) || lower.contains(QLatin1String("locale")))
        return QStringLiteral("The on-device writer only handles some languages. Try English.");
    return WriterProblem::unfinished();
}

}  // namespace wendle
