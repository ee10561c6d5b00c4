/*
 * Turns notes or a brief into finished box text by asking the configured server. Both kinds of
 * writing take the same path: the setting is read and judged, the server there is probed, and only
 * then does a conversation open at that same address. Answers are cleaned and shaped by HouseStyle
 * before they are returned, and structured ones are first parsed into a record. The last probe's
 * result is the only state that changes, and the mutex guards it because status() may read it
 * while another thread is writing.
 */
#include "WendleWriting/LocalServerWriter.h"

#include "Common/Text.h"
#include "WendleCore/Writing/HouseStylePrompts.h"
#include "WendleCore/Writing/HouseStyleText.h"
#include "WendleWriting/ServerCall.h"
#include "WendleWriting/WriterConversation.h"
#include "WendleWriting/WriterProblem.h"
#include "WendleWriting/WriterRecords.h"

namespace wendle {

namespace {

// Parses an answer that was asked for as JSON. Text that doesn't fit Record becomes the general
// "couldn't finish" problem, so callers never see a half-read record.
template <class Record>
Record recordIn(const QString& content) {
    const std::string text = content.toStdString();
    auto read = JsonKit::readText<Record>(text);
    if (!read) throw WriterProblem(WriterProblem::unfinished());
    return std::move(read).value();
}

}  // namespace

LocalServerWriter::LocalServerWriter(WriterSetting setting) : LocalServerWriter(std::move(setting), Limits()) {}

LocalServerWriter::LocalServerWriter(WriterSetting setting, Limits limits)
    : setting_(std::move(setting)), limits_(limits) {}

// Answers from the setting and the last probe, without any network call. A probe counts only for
// the text it was made with: after the setting changes from one local address to another, this
// gives notAnswering until the new one has been probed.
WriterStatus LocalServerWriter::status() const {
    const QString text = setting_.read();
    switch (WriterAddress::judge(text).kind) {
    case WriterAddress::Kind::unset: return WriterStatus::notSetUp;
    case WriterAddress::Kind::elsewhere: return WriterStatus::notOnThisComputer;
    case WriterAddress::Kind::here: break;
    }
    const std::lock_guard lock(mutex_);
    return probedReady_ && probedText_ == text ? WriterStatus::ready : WriterStatus::notAnswering;
}

WriterStatus LocalServerWriter::probe() {
    // A flag nobody sets: this probe can't be stopped and ends by its answer or by probeMs.
    const std::atomic<bool> never{false};
    return probeNow(never).status;
}

LocalServerWriter::Probed LocalServerWriter::probeNow(const std::atomic<bool>& stop) {
    const QString text = setting_.read();
    Probed probed{WriterStatus::notAnswering, WriterAddress::judge(text)};
    switch (probed.address.kind) {
    // Neither this case nor the next sends or records anything. status() judges the text itself
    // before it looks at the recorded probe, so an older record can't show through.
    case WriterAddress::Kind::unset: probed.status = WriterStatus::notSetUp; return probed;
    case WriterAddress::Kind::elsewhere: probed.status = WriterStatus::notOnThisComputer; return probed;
    case WriterAddress::Kind::here: break;
    }
    bool ready = false;
    // Only a 200 counts as ready. A refused connection, the probe's deadline and a set stop flag
    // all arrive as Failed and leave it not ready.
    try {
        ready = ServerCall::send(probed.address.at(QStringLiteral("/v1/models")), std::nullopt, limits_.probeMs, stop)
                    .status == 200;
    } catch (const ServerCall::Failed&) {
        ready = false;  // the status says it: not answering
    }
    {
        // Text and result are stored under one lock, so status() can't pair one probe's address
        // with another's result. The lock is taken after the network call, which keeps status()
        // from waiting on the server.
        const std::lock_guard lock(mutex_);
        probedText_ = text;
        probedReady_ = ready;
    }
    if (ready) probed.status = WriterStatus::ready;
    return probed;
}

QUrl LocalServerWriter::start(const std::atomic<bool>& stop) {
    // The chat goes where the probe went, whatever the setting says by now.
    const Probed probed = probeNow(stop);
    if (probed.status != WriterStatus::ready) throw WriterProblem(message(probed.status));
    return probed.address.at(QStringLiteral("/v1/chat/completions"));
}

QString LocalServerWriter::writeUp(const HouseStyle::Field& field, const QString& notes, const QString& project,
                                   const QStringList& voice, const QStringList& avoid, const std::atomic<bool>& stop) {
    // start() throws before a conversation exists when the server isn't ready. The time limit is
    // for each request: with the default limits, a probe, a first answer and a rewording may take
    // up to 2 + 180 + 180 = 362 seconds.
    WriterConversation talk(start(stop), limits_.requestMs, stop);
    const QString prompt = HouseStyle::tidyPrompt(field, notes, project, voice, avoid);
    QString text;
    if (field.isList) {
        const auto answer = recordIn<WriterRecords::Lines>(
            talk.ask(prompt, 0.5, WriterConversation::Record{WriterRecords::Lines::kName, WriterRecords::Lines::schema()}));
        QStringList kept;
        for (const QString& line : answer.lines) {
            // Lines that are empty after cleaning are dropped, so the joined text has no blank
            // rows from them.
            const QString cleaned = HouseStyle::clean(line);
            if (!cleaned.isEmpty()) kept.push_back(cleaned);
        }
        text = kept.join(QLatin1Char('\n'));
    } else {
        text = HouseStyle::clean(talk.ask(prompt, 0.6));
    }
    // tellsIn gives the wordings to get rid of, and they are named in the second request. It goes
    // through the same conversation, so the server still has the notes and its own first answer to
    // reword.
    const QStringList found = HouseStyle::tellsIn(text, avoid);
    if (found.isEmpty()) return HouseStyle::shape(text, field);
    // Once only: the second answer stands whatever it says.
    const QString again = QStringLiteral("Say that again in plainer words, without: ") + found.join(QStringLiteral(", ")) +
                          QStringLiteral(". Keep the facts and the shape. Just the text.");
    // Asked without a record even for a list, so this answer is taken as plain text and not parsed
    // as JSON.
    return HouseStyle::shape(HouseStyle::clean(talk.ask(again, 0.4)), field);
}

std::map<QString, QString> LocalServerWriter::fill(const QString& brief, const std::vector<HouseStyle::Field>& fields,
                                                   const QStringList& voice, const QStringList& avoid,
                                                   const std::atomic<bool>& stop) {
    WriterConversation talk(start(stop), limits_.requestMs, stop);
    const QString read = Text::firstCharacters(brief, kBriefLimit);
    // One request covers all the fields; the loop below then sorts the answer into boxes.
    const auto boxes = recordIn<WriterRecords::BriefBoxes>(
        talk.ask(HouseStyle::briefPrompt(read, fields, voice, avoid), 0.4,
                 WriterConversation::Record{WriterRecords::BriefBoxes::kName, WriterRecords::BriefBoxes::schema()}));
    const auto table = boxes.table();
    std::map<QString, QString> out;
    for (const HouseStyle::Field& field : fields) {
        QStringList kept;
        // Going by the caller's fields means a key the server made up is ignored. Entries under
        // the field's key are gathered in table order: "Red" and "Blue" are joined as two lines
        // for a list, or as "Red Blue" otherwise.
        for (const auto& [key, entries] : table) {
            if (key != field.key) continue;
            for (const QString& entry : entries) {
                const QString cleaned = HouseStyle::clean(entry);
                if (!cleaned.isEmpty() && !HouseStyle::saysNothing(cleaned)) kept.push_back(cleaned);
            }
        }
        const QString text = HouseStyle::shape(kept.join(field.isList ? QStringLiteral("\n") : QStringLiteral(" ")), field);
        // Checked again because joining and shaping may leave a text that says nothing even though
        // its entries passed. Such a field is absent from the result rather than present and
        // empty.
        if (!text.isEmpty() && !HouseStyle::saysNothing(text)) out[field.key] = text;
    }
    return out;
}

}  // namespace wendle
