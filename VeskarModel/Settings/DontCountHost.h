#pragma once
#include "VeskarModel/ModelMessage.h"
#include "VeskarModel/Settings/KeptSettingsHost.h"

#include <QString>
#include <exception>
#include <optional>

// What the don't-count rules need of the model beyond the kept settings: the
// question about a card's kind of file it answers, telling a failure, and
// reading the plugged-in cards again on the job chain once a rule is stored.
class CopyOutcomes;

class DontCountHost : public KeptSettingsHost {
public:
    // Where the question is asked (CopyOutcomes::ignoreCandidate).
    virtual CopyOutcomes& copyOutcomes() = 0;
    virtual void tellFailure(const std::exception_ptr& error, const QString& doing, ModelMessage message) = 0;
    virtual Tasks::Task addToChain(std::function<Tasks::Task()> work,
                                   const std::optional<QString>& stopKey = std::nullopt) = 0;
    // Every plugged-in card is read and checked again, each a job of the chain.
    virtual void recountCards() = 0;

protected:
    DontCountHost() = default;
    ~DontCountHost() = default;
};
