#pragma once
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarModel/ModelFailure.h"

#include <QString>
#include <exception>

// The date style the user chose, read from the catalog off the GUI thread; a
// catalog that cannot say gives the first style, and the failure is logged
// once with its kind and `doing`.
inline NewShoot::DateStyle storedDateStyle(Catalog& catalog, const QString& doing) {
    try {
        return NewShoot::dateStyle(catalog);
    } catch (const std::exception&) {
        ModelFailure::passedOver(doing);
        return NewShoot::DateStyle::ddmmyy;
    }
}
