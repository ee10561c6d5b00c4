#pragma once
#include "WendleWriting/WriterAddress.h"
#include "WendleWriting/WritingService.h"

#include <QString>
#include <QUrl>
#include <mutex>

namespace wendle {

// The writer over a language-model server on this computer, at the address
// the settings give, through its OpenAI-compatible chat-completions API
// ("llama-server" and its kind). Each call reads the setting again, once (the
// chat goes to the server it probed), and opens a conversation of its own;
// the last probe's answer is all it keeps, behind a lock, so it may be used
// from any thread.
class LocalServerWriter final : public WritingService {
public:
    struct Limits {
        int requestMs = 180'000;  // one model request
        int probeMs = 2'000;      // asking the server for its models
    };
    // A brief longer than this many characters is cut to it.
    static constexpr qsizetype kBriefLimit = 7'000;

    explicit LocalServerWriter(WriterSetting setting = WriterSetting());
    LocalServerWriter(WriterSetting setting, Limits limits);

    WriterStatus status() const override;
    WriterStatus probe() override;
    QString writeUp(const HouseStyle::Field& field, const QString& notes, const QString& project,
                    const QStringList& voice, const QStringList& avoid, const std::atomic<bool>& stop) override;
    std::map<QString, QString> fill(const QString& brief, const std::vector<HouseStyle::Field>& fields,
                                    const QStringList& voice, const QStringList& avoid,
                                    const std::atomic<bool>& stop) override;

private:
    // The setting, read once, and what asking the server there gave.
    struct Probed {
        WriterStatus status;
        WriterAddress address;
    };
    Probed probeNow(const std::atomic<bool>& stop);
    // Probes, and gives the chat address at the server it probed when that is
    // ready; else throws the status's message.
    QUrl start(const std::atomic<bool>& stop);

    WriterSetting setting_;
    Limits limits_;
    mutable std::mutex mutex_;
    QString probedText_;  // the setting as the last probe read it
    bool probedReady_ = false;
};

}  // namespace wendle
