#include "VeskarModel/AppModel.h"
#include "VeskarModel/Flow.h"

#include "VeskarCore/Shoots/AddToShootMissing.h"

#include <algorithm>
#include <exception>

// Before a copy: the folders a card's suggested destination needs that are not
// on its working drive (any more), as its session says from its facts
// (CardSession::missingDestination), made once the user confirmed (off the GUI thread).

AppModel::Task AppModel::confirmAddFolders() {
    onModelThread();
    if (asleep() || !addFolders_) return Tasks::done();
    const AddFolders request = *addFolders_;
    setAddFolders(std::nullopt);
    if (popover_.form() && popover_.form()->kind == PopoverForm::Kind::addFolders) setPopoverForm(std::nullopt);
    const std::optional<DriveRecord> working = target(request.card);
    const auto mount = working ? mounts().find(working->uuid) : mounts().end();
    if (mount == mounts().end()) {
        setMessage(QStringLiteral("Plug in your working drive first."));
        return Tasks::done();
    }
    // Offered again and confirmed while the same project's folders are being
    // made: the work under way makes them.
    const std::pair<QString, QString> making{working->uuid, request.missing.shoot};
    if (!makingFolders_.insert(making).second) return Tasks::done();
    Catalog* catalog = catalog_.get();
    const QString doing = QStringLiteral("making the folders the card ") + request.card + QStringLiteral(" goes to");
    const Task made =
        Flow<std::exception_ptr>(this, userInitiated_, doing)
            .step(
                [catalog, missing = request.missing, drive = working->uuid, at = mount->second](
                    std::exception_ptr& refused, const WorkContext&) {
                    try {
                        AddToShoot::createMissing(missing, at, drive, *catalog, true);
                    } catch (...) {
                        refused = std::current_exception();
                    }
                },
                [this, card = request.card, drive = *working, at = mount->second, doing](std::exception_ptr& refused) {
                    if (refused) {
                        tellFailure(refused, doing, ModelMessage::notMade(refused, drive.name));
                        return;
                    }
                    addToChain([this, id = drive.uuid, at] { return scanVolume(id, at, DriveRole::working, true); });
                    cards_.open(card).refreshCopyPlan();
                })
            .start([this, making](std::exception_ptr&, const FlowResult&) { makingFolders_.erase(making); });
    return trackJob([made] { return made; });
}
