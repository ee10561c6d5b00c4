#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Copy/Plans.h"

#include <algorithm>
#include <memory>
#include <exception>

// Kinds of file the user no longer wants counted, and the two copy options kept
// in the catalog: camera XML companions and the date style of new projects.

void AppModel::dontCount(const QString& ext) {
    onModelThread();
    setIgnoreCandidate(std::nullopt);
    changeIgnoreRules(ext, true);
}

void AppModel::countAgain(const QString& ext) {
    onModelThread();
    changeIgnoreRules(ext, false);
}

void AppModel::changeIgnoreRules(const QString& given, bool ignore) {
    // Kept as the catalog stores it: without a leading dot, upper-cased.
    const QString ext = (given.startsWith(u'.') ? given.mid(1) : given).toUpper();
    changeKept([&](KeptSettings& k) {
        k.ignored.removeAll(ext);
        if (ignore) k.ignored << ext;
        std::sort(k.ignored.begin(), k.ignored.end());
    });
    auto failure = std::make_shared<std::exception_ptr>();
    const Task written = writeSettingsLater([ext, ignore, failure](Catalog& catalog) {
        try {
            if (ignore)
                catalog.addIgnoreRule(ext);
            else
                catalog.removeIgnoreRule(ext);
        } catch (...) {
            *failure = std::current_exception();  // told below, on the model's thread
        }
    });
    // A rule that could not be stored is not kept either.
    Tasks::afterDone(this, written, [this, ext, ignore, failure] {
        if (!*failure) return;
        changeKept([&](KeptSettings& k) {
            k.ignored.removeAll(ext);
            if (!ignore) k.ignored << ext;
            std::sort(k.ignored.begin(), k.ignored.end());
        });
        tellFailure(*failure, QStringLiteral("keeping the file type ") + ext + QStringLiteral(" that doesn't count"),
                    ModelMessage::failed(*failure, QString()));
    });
    // The cards are read again on the job chain after the write, so their reads see the rule.
    addToChain([written] { return written; });
    recountCards();
}

QStringList AppModel::ignoredExtensions() const {
    onModelThread();
    return kept_.ignored;
}

void AppModel::recountCards() {
    onModelThread();
    for (const DriveRecord& card : driveList_.connectedCards()) {
        const auto mount = mounts().find(card.uuid);
        if (mount == mounts().end()) continue;
        setBusy(card.uuid, QStringLiteral("Waiting…"));
        addToChain([this, id = card.uuid, path = mount->second] {
            return scanVolume(id, path, DriveRole::card, false);
        });
    }
}

bool AppModel::copiesXML() const {
    onModelThread();
    return kept_.copiesXML;
}

void AppModel::setCopiesXML(bool on) {
    onModelThread();
    changeKept([on](KeptSettings& k) { k.copiesXML = on; });
    const Task written = writeSettingsLater([on](Catalog& catalog) { VerifiedCopy::setCopiesXML(on, catalog); });
    // The plans read the setting off this thread: they are made again once it
    // is written, and idle() waits for them from here on.
    trackJob([this, written] {
        const Tasks::Promise asked = Tasks::startedPromise();
        Tasks::afterDone(this, written, [this, asked] {
            QStringList planned;
            for (const auto& [card, plan] : cards_.values(&CardSession::copyPlan)) {
                if (!cards_.has(card, &CardSession::copying)) planned << card;
            }
            for (const QString& card : planned) trackJob([this, card] { return cards_.open(card).replan(); });
            asked->finish();
        });
        return asked->future();
    });
}

NewShoot::DateStyle AppModel::dateStyleForFlow() const {
    onModelThread();
    const CatalogThreadGuard::Forbid noCatalog;
    return kept_.dateStyle;
}
