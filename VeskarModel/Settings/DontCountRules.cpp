#include "VeskarModel/Settings/DontCountRules.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarModel/Cards/CopyOutcomes.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/Settings/DontCountHost.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace {

// The rule's write, and what it threw (set off the GUI thread, read once it ended).
struct DontCountWrite {
    std::shared_ptr<std::exception_ptr> failure = std::make_shared<std::exception_ptr>();
};

void keepRule(KeptSettings& kept, const QString& ext, bool ignore) {
    kept.ignored.removeAll(ext);
    if (ignore) kept.ignored << ext;
    std::sort(kept.ignored.begin(), kept.ignored.end());
}

}  // namespace

DontCountRules::DontCountRules(DontCountHost& host, QThreadPool& writes, QObject* parent)
    : QObject(parent), host_(host), writes_(writes) {}

void DontCountRules::dontCount(const QString& ext) {
    host_.copyOutcomes().setIgnoreCandidate(std::nullopt);
    change(ext, true);
}

void DontCountRules::countAgain(const QString& ext) { change(ext, false); }

QStringList DontCountRules::ignoredExtensions() const { return host_.keptSettings().ignored; }

void DontCountRules::change(const QString& given, bool ignore) {
    // Kept as the catalog stores it: without a leading dot, upper-cased.
    const QString ext = (given.startsWith(u'.') ? given.mid(1) : given).toUpper();
    // Asked for a rule already kept (or taking one away that is not), a write
    // the catalog refuses leaves it as it was.
    const bool keptBefore = host_.keptSettings().ignored.contains(ext);
    host_.changeKeptSettings([&](KeptSettings& k) { keepRule(k, ext, ignore); });
    const DontCountWrite write;
    const Tasks::Task written = host_.writeSettingsLater([ext, ignore, failure = write.failure](Catalog& catalog) {
        try {
            if (ignore)
                catalog.addIgnoreRule(ext);
            else
                catalog.removeIgnoreRule(ext);
        } catch (...) {
            *failure = std::current_exception();  // told once it ended, on the GUI thread
        }
    });
    const QString doing = QStringLiteral("keeping the file type ") + ext + QStringLiteral(" that doesn't count");
    Flow<DontCountWrite>(this, writes_, doing, write)
        .await([written](DontCountWrite&) { return written; },
               [this, ext, keptBefore, doing](DontCountWrite& w, const Tasks::Task&) {
                   // A change that could not be stored is not kept either.
                   if (!*w.failure) return;
                   host_.changeKeptSettings([&](KeptSettings& k) { keepRule(k, ext, keptBefore); });
                   host_.tellFailure(*w.failure, doing, ModelMessage::failed(*w.failure, QString()));
               })
        .start();
    // The cards are read again on the job chain after the write, so their reads see the rule.
    host_.addToChain([written] { return written; });
    host_.recountCards();
}
