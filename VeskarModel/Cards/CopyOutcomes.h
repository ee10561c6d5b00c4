#pragma once
#include "VeskarModel/AppModelRecords.h"

#include <QObject>
#include <optional>
#include <vector>

// What a card's copy puts before the user, one of each kind at a time: the
// clashing names a copy stopped to ask about, the result of a copy with
// something to tell (files left out, a hidden copy left behind, copies maybe
// checked from memory), and the offer to stop counting a kind of the card's
// files (asked from the card's file list). The result sheet shows one result
// at a time; a different one waits behind it, once, so none goes unread. The
// model owns one (copyOutcomes()) and announces its changes as its fields
// (Field::copyClashes, copyResult, ignoreCandidate). Used on the GUI thread only.
class CopyOutcomes final : public QObject {
    Q_OBJECT

public:
    using CopyAsk = ModelRecords::CopyAsk;
    using CopyResult = ModelRecords::CopyResult;
    using IgnoreCandidate = ModelRecords::IgnoreCandidate;
    // What of it changed.
    enum class Part { clashes, result, ignoreCandidate };

    explicit CopyOutcomes(QObject* parent = nullptr);
    CopyOutcomes(const CopyOutcomes&) = delete;
    CopyOutcomes& operator=(const CopyOutcomes&) = delete;

    // The clashes asked about (none: the question goes); each assignment is told, equal or not.
    const std::optional<CopyAsk>& clashes() const;
    void setClashes(std::optional<CopyAsk> value);
    // The result showing. A different result while one shows waits its turn
    // (told when it shows); none: the one showing goes and the next waiting one shows.
    const std::optional<CopyResult>& result() const;
    void setResult(std::optional<CopyResult> value);
    // The kind of file offered not to count (none: the offer goes); each assignment is told.
    const std::optional<IgnoreCandidate>& ignoreCandidate() const;
    void setIgnoreCandidate(std::optional<IgnoreCandidate> value);

signals:
    void changed(CopyOutcomes::Part part);

private:
    void onThread() const;

    std::optional<CopyAsk> clashes_;
    std::optional<CopyResult> result_;
    std::vector<CopyResult> laterResults_;
    std::optional<IgnoreCandidate> ignoreCandidate_;
};
