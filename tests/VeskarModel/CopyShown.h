#pragma once
#include "Harness.h"

#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarModel/CardSummary.h"

#include <string>

// What the copy tests read of a card and its copy as the user is shown them.

// The card's headline, as its page shows it.
inline QString headlineOf(AppModel& m, const QString& card) {
    return Summary::cardHeadline(askCard(m.card(card), &CardSession::verdict).value(),
                                 m.cards().values(&CardSession::check1).at(card));
}

// The copy result showing, as its sheet's lines.
inline std::string resultShown(const AppModel& m) {
    const std::optional<CopyOutcomes::CopyResult>& result = m.copyOutcomes().result();
    return result ? VerifiedCopy::summary(result->report, result->plan).join(u' ').toStdString() : std::string("none");
}
