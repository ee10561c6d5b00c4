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
// Briefs are read the same way from a queue of their own (boxes answered, a
// failure, or a hold); without one queued a brief's part gives no boxes.
class ScriptedWriter final : public wendle::WritingService {
public:
    struct Call {
        wendle::HouseStyle::Field field;
        QString notes, project;
        QStringList voice, avoid;
    };

    struct FillCall {
        QString brief;
        std::vector<wendle::HouseStyle::Field> fields;
        QStringList voice, avoid;
    };
    using Boxes = std::map<QString, QString>;

    void answer(const QString& text) { push({Step::Kind::answer, text}); }
    // The next part of a brief gives these boxes, fails, or waits for releaseFill.
    void fillAnswer(Boxes boxes) { pushFill({Step::Kind::answer, {}, std::move(boxes)}); }
    void fillFail(const QString& message) { pushFill({Step::Kind::fail, message, {}}); }
    void fillHold() { pushFill({Step::Kind::hold, {}, {}}); }
    // The held part ends with these boxes.
    void releaseFill(Boxes boxes) {
        {
            std::lock_guard lock(mutex_);
            releasedFills_.push_back({Step::Kind::answer, {}, std::move(boxes)});
        }
        woken_.notify_all();
    }
    std::vector<FillCall> fillCalls() const {
        std::lock_guard lock(mutex_);
        return fillCalls_;
    }
    std::size_t fillCount() const { return fillCalls().size(); }
    // Brief parts held now.
    int fillsHolding() const {
        std::lock_guard lock(mutex_);
        return fillsHolding_;
    }
    // Brief parts that have returned (with boxes or a failure).
    int fillsReturned() const {
        std::lock_guard lock(mutex_);
        return fillsReturned_;
    }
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
            for (int i = 0; i < fillsHolding_; ++i) releasedFills_.push_back({Step::Kind::answer, {}, {}});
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
    std::map<QString, QString> fill(const QString& brief, const std::vector<wendle::HouseStyle::Field>& fields,
                                    const QStringList& voice, const QStringList& avoid,
                                    const std::atomic<bool>&) override {
        std::unique_lock lock(mutex_);
        fillCalls_.push_back({brief, fields, voice, avoid});
        FillStep step{Step::Kind::answer, {}, {}};
        if (!fills_.empty()) {
            step = fills_.front();
            fills_.pop_front();
        }
        if (step.kind == Step::Kind::hold) {
            ++fillsHolding_;
            while (releasedFills_.empty()) woken_.wait_for(lock, std::chrono::milliseconds(5));
            --fillsHolding_;
            step = releasedFills_.front();
            releasedFills_.pop_front();
        }
        ++fillsReturned_;
        if (step.kind == Step::Kind::fail) throw wendle::WriterProblem(step.text);
        return step.boxes;
    }

private:
    struct Step {
        enum class Kind { answer, fail, hold };
        Kind kind;
        QString text;
    };
    struct FillStep {
        Step::Kind kind;
        QString text;
        Boxes boxes;
    };
    void pushFill(FillStep step) {
        std::lock_guard lock(mutex_);
        fills_.push_back(std::move(step));
    }
    void push(Step step) {
        std::lock_guard lock(mutex_);
        steps_.push_back(std::move(step));
    }

    mutable std::mutex mutex_;
    std::condition_variable woken_;
    std::deque<Step> steps_;
    std::deque<Step> released_;
    std::vector<Call> calls_;
    std::deque<FillStep> fills_;
    std::deque<FillStep> releasedFills_;
    std::vector<FillCall> fillCalls_;
    int fillsHolding_ = 0;
    int fillsReturned_ = 0;
    int holding_ = 0;
    int stopsSeen_ = 0;
    int returned_ = 0;
    std::atomic<wendle::WriterStatus> status_{wendle::WriterStatus::ready};
};

}  // namespace TestWriting
