#pragma once
#include "VeskarCore/Status/CardStatus.h"

#include <QString>
#include <optional>

// One plugged-in card as a working drive's page lists it.
struct CardOnPage {
    QString id;
    QString name;         // inside a sentence (DriveList::shownName)
    QString nameOpening;  // opening a sentence or a label (DriveList::shownNameOpening)
    std::optional<QString> cameras;
    Summary::CardRow row;
    bool operator==(const CardOnPage&) const = default;
};
