#pragma once
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Media/CardMedia.h"
#include "VeskarCore/Shoots/AddToShootDays.h"
#include "VeskarCore/Shoots/AddToShootPlan.h"

#include <QString>
#include <QThreadPool>
#include <optional>

// What the shoot sheets' facts need of the rest of the program, and nothing
// more: the catalog for use off the GUI thread, the pool its reads run on,
// where a card goes and where that drive is mounted, and the day a card files
// its media under. The model implements it; SheetFacts reaches the program
// only through it. Everything here is called on the GUI thread.
class SheetFactsHost {
public:
    virtual Catalog& catalog() const = 0;
    virtual QThreadPool& userPool() = 0;
    // The working drive the card goes to, and where a drive is mounted (none: it is not).
    virtual std::optional<DriveRecord> target(const std::optional<QString>& card) const = 0;
    virtual std::optional<QString> mountOf(const QString& id) const = 0;
    // The day under which the card's `media` is filed in `shoot`: as its
    // session knows the card, else from the media alone; or nothing.
    virtual std::optional<QString> cardFilingDay(const QString& card, const CardMedia& media,
                                                 const AddToShoot::Shoot& shoot, const AddToShoot::Days& days) const = 0;

protected:
    SheetFactsHost() = default;
    ~SheetFactsHost() = default;
    SheetFactsHost(const SheetFactsHost&) = delete;
    SheetFactsHost& operator=(const SheetFactsHost&) = delete;
};
