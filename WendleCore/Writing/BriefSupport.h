#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <set>

namespace wendle::HouseStyle {

// What a brief backs, read once for all the boxes checked against it: its
// numbers and the first five letters of its content words. A brief may be tens
// of megabytes, so it is read a window at a time, asking `stopped` before each
// window; once it answers yes the reading ends there and `stopped()` holds.
class BriefSupport {
public:
    explicit BriefSupport(const QString& brief, const std::function<bool()>& stopped = {});

    // Whether the reading ended at a stop, before the end of the brief.
    bool stopped() const { return stopped_; }
    const std::set<QString>& numbers() const { return numbers_; }
    const std::set<QString>& wordStarts() const { return starts_; }
    // The warning shown under a box holding `text`, or none when the brief backs it.
    std::optional<QString> noteFor(const QString& text) const;

private:
    std::set<QString> numbers_;
    std::set<QString> starts_;
    bool stopped_ = false;
};

}  // namespace wendle::HouseStyle
