#pragma once
#include "VeskarCore/Status/CardStatus.h"

#include <QString>
#include <optional>

// One plugged-in card as a working drive's page lists it.
struct CardOnPage {
    QString id;
    QString name;
    std::optional<QString> cameras;
    Summary::CardRow row;
    bool operator==(const CardOnPage&) const = default;
};
