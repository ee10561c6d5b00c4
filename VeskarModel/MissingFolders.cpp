#include "VeskarModel/AppModel.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"

#include <algorithm>
#include <exception>

// Before a copy: the folders a card's suggested destination needs that are not
// on its working drive (any more), as its facts last read them, offered to the
// user and made once confirmed.

std::optional<AppModel::AddFolders> AppModel::missingDestination(
    const QString& card, const std::optional<Check1Result::Group>& group) const {
    onModelThread();
    const CatalogThreadGuard::Forbid noCatalog;
    const auto result = cards_.value(card, &CardSession::check1);
    if (!result || result->waiting) return std::nullopt;
    const CardFacts* facts = factsNow(card);
    if (!facts) return std::nullopt;
    const std::vector<Check1Result::Group>& groups = result->groups;
    for (const Check1Result::Group& g : groups) {
        if (g.status != Status::red || !g.suggest) continue;
        if (group && g.files != group->files) continue;
        const auto missing = std::find_if(facts->missing.begin(), facts->missing.end(),
                                          [&](const CardFacts::Missing& m) { return m.suggest == *g.suggest; });
        if (missing == facts->missing.end()) continue;
        int64_t files = 0;
        for (const Check1Result::Group& other : groups) {
            if (other.status == Status::red && other.suggest == g.suggest) files += other.red;
        }
        return AddFolders{card, missing->folders, files};
    }
    return std::nullopt;
}

void AppModel::confirmAddFolders() {
    onModelThread();
    if (asleep() || !addFolders_) return;
    const AddFolders request = *addFolders_;
    setAddFolders(std::nullopt);
    if (popoverForm_ && popoverForm_->kind == PopoverForm::Kind::addFolders) setPopoverForm(std::nullopt);
    const std::optional<DriveRecord> working = target(request.card);
    const auto mount = working ? mounts().find(working->uuid) : mounts().end();
    if (mount == mounts().end()) {
        setMessage(QStringLiteral("Plug in your working drive first."));
        return;
    }
    try {
        AddToShoot::createMissing(request.missing, mount->second, working->uuid, *catalog_, true);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        tellFailure(error, QStringLiteral("making the folders the card ") + request.card + QStringLiteral(" goes to"),
                    ModelMessage::notMade(error, working->name));
        return;
    }
    addToChain([this, drive = working->uuid, path = mount->second] {
        return scanVolume(drive, path, DriveRole::working, true);
    });
    refreshCopyPlan(request.card);
}
