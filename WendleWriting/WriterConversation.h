#pragma once
#include "Common/Json.h"

#include <QString>
#include <QUrl>
#include <atomic>
#include <optional>

namespace wendle {

// One conversation with the writing server: the house style's rules as the
// system message, then each prompt and answer in turn, so a later request sees
// the earlier ones. Each `ask` is one chat-completions request, never
// streamed; its answer is the first choice's message text, read strictly.
// Every failure is thrown as a WriterProblem.
class WriterConversation {
public:
    // A structured answer: the record's name and its JSON schema, which also
    // goes into the prompt.
    struct Record {
        const char* name;
        Json schema;
    };

    WriterConversation(QUrl chat, int deadlineMs, const std::atomic<bool>& stop);

    QString ask(const QString& prompt, double temperature, const std::optional<Record>& record = std::nullopt);

    // The sentence for a failure whose description is `text`: an over-long
    // input, a refusal, a language the model lacks, or anything else.
    static QString problemText(const QString& text);

private:
    QUrl chat_;
    int deadlineMs_;
    const std::atomic<bool>& stop_;
    Json messages_;
};

}  // namespace wendle
