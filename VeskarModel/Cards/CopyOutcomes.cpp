/*
 * Holds what a card's copy asks or tells, and emits changed for the part whose stored value was
 * assigned. Only results queue: a different one arriving while one shows is parked without a
 * signal.
 */
#include "VeskarModel/Cards/CopyOutcomes.h"

#include <QThread>

#include <algorithm>
#include <utility>

CopyOutcomes::CopyOutcomes(QObject* parent) : QObject(parent) {}

auto CopyOutcomes::clashes() const -> const std::optional<CopyAsk>& {
    onThread();
    return clashes_;
}

void CopyOutcomes::setClashes(std::optional<CopyAsk> value) {
    onThread();
    clashes_ = std::move(value);
    emit changed(Part::clashes);
}

auto CopyOutcomes::result() const -> const std::optional<CopyResult>& {
    onThread();
    return result_;
}

void CopyOutcomes::setResult(std::optional<CopyResult> value) {
    onThread();
    // A result equal to the one showing falls through and is announced again. With A showing, the
    // arrivals B, C, B leave B and C waiting.
    if (value && result_ && !(*value == *result_)) {
        if (std::find(laterResults_.begin(), laterResults_.end(), *value) == laterResults_.end())
            laterResults_.push_back(std::move(*value));
        return;
    }
    // Clearing A puts B up in the same call, so listeners get one signal and never see an empty
    // result between.
    if (!value && !laterResults_.empty()) {
        value = std::move(laterResults_.front());
        laterResults_.erase(laterResults_.begin());
    }
    result_ = std::move(value);
    emit changed(Part::result);
}

auto CopyOutcomes::ignoreCandidate() const -> const std::optional<IgnoreCandidate>& {
    onThread();
    return ignoreCandidate_;
}

void CopyOutcomes::setIgnoreCandidate(std::optional<IgnoreCandidate> value) {
    onThread();
    ignoreCandidate_ = std::move(value);
    emit changed(Part::ignoreCandidate);
}

void CopyOutcomes::onThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "CopyOutcomes", "used off the thread that owns it");
}
