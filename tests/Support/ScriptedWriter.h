#pragma once
#include "WendleWriting/WriterProblem.h"
#include "WendleWriting/WritingService.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace TestWriting {

// A writer the test scripts: each write-up takes the next step queued (an
// answer, a failure, or a hold that lasts until released, whatever the stop
// flag says), and every call is recorded with what it was given and whether
// it was told to stop while it ran. Without a step queued, it answers "Written.".
class ScriptedWriter final : public wendle::WritingService {
public:
    struct Call {
        wendle::HouseStyle::Field field;
        QString notes, project;
        QStringList voice, avoid;
    };

    void answer(const QString& text) { push({Step::Kind::answer, text}); }
    void fail(const QString& message) { push({Step::Kind::fail, message}); }
    void hold() { push({Step::Kind::hold, {}}); }
    // The held call ends with this text (or, given none, with this failure).
    void release(const QString& text, bool failing = false) {
        {
            std::lock_guard lock(mutex_);
            released_.push_back({failing ? Step::Kind::fail : Step::Kind::answer, text});
        }
        woken_.notify_all();
    }
    // Every held call ends (a test's end, before its model goes).
    void releaseAll() {
        {
            std::lock_guard lock(mutex_);
            for (int i = 0; i < holding_; ++i) released_.push_back({Step::Kind::answer, QStringLiteral("Released.")});
        }
        woken_.notify_all();
    }
    void setStatus(wendle::WriterStatus status) { status_ = status; }

    std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::size_t callCount() const { return calls().size(); }
    // Calls held now.
    int holding() const {
        std::lock_guard lock(mutex_);
        return holding_;
    }
    // Calls that were told to stop while they ran.
    int stopsSeen() const {
        std::lock_guard lock(mutex_);
        return stopsSeen_;
    }
    // Calls that have returned (with text or a failure).
    int returned() const {
        std::lock_guard lock(mutex_);
        return returned_;
    }

    wendle::WriterStatus status() const override { return status_; }
    QString writeUp(const wendle::HouseStyle::Field& field, const QString& notes, const QString& project,
                    const QStringList& voice, const QStringList& avoid, const std::atomic<bool>& stop) override {
        std::unique_lock lock(mutex_);
        calls_.push_back({field, notes, project, voice, avoid});
        Step step{Step::Kind::answer, QStringLiteral("Written.")};
        if (!steps_.empty()) {
            step = steps_.front();
            steps_.pop_front();
        }
        if (step.kind == Step::Kind::hold) {
            ++holding_;
            bool sawStop = false;
            while (released_.empty()) {
                woken_.wait_for(lock, std::chrono::milliseconds(5));
                if (stop.load() && !sawStop) {
                    sawStop = true;
                    ++stopsSeen_;
                }
            }
            --holding_;
            step = released_.front();
            released_.pop_front();
        } else if (stop.load()) {
            ++stopsSeen_;
        }
        ++returned_;
        if (step.kind == Step::Kind::fail) throw wendle::WriterProblem(step.text);
        return step.text;
    }
    std::map<QString, QString> fill(const QString&, const std::vector<wendle::HouseStyle::Field>&, const QStringList&,
                                    const QStringList&, const std::atomic<bool>&) override {
        return {};
    }

private:
    struct Step {
        enum class Kind { answer, fail, hold };
        Kind kind;
        QString text;
    };
    void push(Step step) {
        std::lock_guard lock(mutex_);
        steps_.push_back(std::move(step));
    }

    mutable std::mutex mutex_;
    std::condition_variable woken_;
    std::deque<Step> steps_;
    std::deque<Step> released_;
    std::vector<Call> calls_;
    int holding_ = 0;
    int stopsSeen_ = 0;
    int returned_ = 0;
    std::atomic<wendle::WriterStatus> status_{wendle::WriterStatus::ready};
};

}  // namespace TestWriting
