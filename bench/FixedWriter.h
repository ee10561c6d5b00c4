/*
 * Implements the writing service with no work behind it: the text is set once at construction, and
 * the calls ignore their arguments, the atomic flag included.
 */
#pragma once
#include "WendleWriting/WritingService.h"

#include <QString>
#include <utility>

// A writer that answers every write-up with the same text, at once.
class FixedWriter final : public wendle::WritingService {
public:
    explicit FixedWriter(QString text) : text_(std::move(text)) {}
    wendle::WriterStatus status() const override { return wendle::WriterStatus::ready; }
    QString writeUp(const wendle::HouseStyle::Field&, const QString&, const QString&, const QStringList&,
                    const QStringList&, const std::atomic<bool>&) override {
        return text_;
    }
    // The map is empty whichever fields are asked for; the fixed text comes back through writeUp
    // alone.
    std::map<QString, QString> fill(const QString&, const std::vector<wendle::HouseStyle::Field>&, const QStringList&,
                                    const QStringList&, const std::atomic<bool>&) override {
        return {};
    }

private:
    QString text_;
};
