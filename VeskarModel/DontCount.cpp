#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Copy/Plans.h"

#include <algorithm>
#include <exception>

// Kinds of file the user no longer wants counted, and the two copy options kept
// in the catalog: camera XML companions and the date style of new projects.

namespace {

// The part after the last dot of the file name, upper-cased; empty without one.
QString extensionOf(const QString& path) {
    const QString name = path.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

}  // namespace

void AppModel::askDontCount(const QString& ext, const QString& card) {
    onModelThread();
    const QString wanted = ext.toUpper();
    int64_t count = 0;
    if (const auto result = check1_.find(card); result != check1_.end()) {
        for (const Check1Result::File& f : result->second.files) {
            if (extensionOf(f.path) == wanted) ++count;
        }
    }
    setIgnoreCandidate(IgnoreCandidate{wanted, card, count});
}

void AppModel::dontCount(const QString& ext) {
    onModelThread();
    setIgnoreCandidate(std::nullopt);
    try {
        catalog_->addIgnoreRule(ext);
    } catch (const std::exception& e) {
        setMessage(QString::fromUtf8(e.what()));
        return;
    }
    recountCards();
}

void AppModel::countAgain(const QString& ext) {
    onModelThread();
    try {
        catalog_->removeIgnoreRule(ext);
    } catch (const std::exception& e) {
        setMessage(QString::fromUtf8(e.what()));
        return;
    }
    recountCards();
}

QStringList AppModel::ignoredExtensions() const {
    onModelThread();
    QStringList rules;
    try {
        rules = catalog_->ignoreRules().values();
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the file types that don't count"));
        return {};
    }
    std::sort(rules.begin(), rules.end());
    return rules;
}

void AppModel::recountCards() {
    onModelThread();
    // The rules live in the catalog, not in a field: whoever shows them reads them again.
    emit modelChanged();
    for (const DriveRecord& card : connectedCards()) {
        const auto mount = mounts_.find(card.uuid);
        if (mount == mounts_.end()) continue;
        setBusy(card.uuid, QStringLiteral("Waiting…"));
        addToChain([this, id = card.uuid, path = mount->second] {
            return scanVolume(id, path, DriveRole::card, false);
        });
    }
}

bool AppModel::copiesXML() const {
    onModelThread();
    return VerifiedCopy::copiesXML(*catalog_);
}

void AppModel::setCopiesXML(bool on) {
    onModelThread();
    emit modelChanged();
    VerifiedCopy::setCopiesXML(on, *catalog_);
    QStringList planned;
    for (const auto& [card, plan] : copyPlans_) {
        if (!copying_.contains(card)) planned << card;
    }
    for (const QString& card : planned) trackJob([this, card] { return refreshCopyPlanInBackground(card); });
}

NewShoot::DateStyle AppModel::dateStyleForFlow() const {
    onModelThread();
    std::optional<QString> saved;
    try {
        saved = catalog_->setting(QStringLiteral("dateStyle"));
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the date style"));
    }
    return saved ? NewShoot::DateStyles::fromRawValue(*saved).value_or(NewShoot::DateStyle::ddmmyy)
                 : NewShoot::DateStyle::ddmmyy;
}
