/*
 * Reduces a finished card check to a verdict, a file count and a time, and keeps that as a small
 * JSON text in the catalog's settings under one key per card. Verdicts that say nothing lasting
 * about the card are refused both when the record is made and when it is read back. The light and
 * the page line are worked out from the stored fields, so wording and colour can change without
 * touching saved records.
 */
#include "VeskarCore/Status/LastCheck.h"

#include "Common/JsonText.h"
#include "Common/Log.h"
#include "Common/PlatformWords.h"
#include "Common/StatusWords.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/CatalogLog.h"

#include <exception>

namespace {

bool keptVerdict(CardVerdict v) {
    // There is no default, so a compiler with switch warnings on points out a verdict added later
    // that has not been sorted here.
    switch (v) {
    case CardVerdict::safe:
    case CardVerdict::onlyHere:
    case CardVerdict::toCopy:
    case CardVerdict::unconfirmed:
    case CardVerdict::checking: return true;
    // Waiting, empty, or told from memory: nothing learnt about the card itself.
    case CardVerdict::reading:
    case CardVerdict::waitingForDrive:
    case CardVerdict::folderMissing:
    case CardVerdict::empty:
    case CardVerdict::remembered: return false;
    }
    return false;
}

// Finds the verdict by comparing names, so a changed CardVerdicts::text makes older records
// unreadable. A stored "reading" or "remembered" matches nothing.
std::optional<CardVerdict> lastCheckVerdict(const QString& text) {
    for (CardVerdict v : CardVerdicts::allCases) {
        if (keptVerdict(v) && CardVerdicts::text(v) == text) return v;
    }
    return std::nullopt;
}

}  // namespace

std::optional<LastCheck> LastCheck::of(const Check1Result& result, Date at) {
    const CardVerdict verdict = CardVerdicts::of(result);
    if (!keptVerdict(verdict)) return std::nullopt;
    return LastCheck{verdict, result.redCount(), at};
}

QString LastCheck::key(const QString& card) { return QStringLiteral("card.lastCheck.") + card; }

std::optional<LastCheck> LastCheck::read(Catalog& catalog, const QString& card) {
    try {
        const std::optional<QString> text = catalog.setting(key(card));
        if (!text) return std::nullopt;
        // Bad JSON, an absent field or a wrong type throws, and so does the range test below; the
        // one handler then turns them into "no record".
        const Json j = JsonKit::parsed(text->toStdString());
        const std::optional<CardVerdict> verdict = lastCheckVerdict(QString::fromStdString(j.at("verdict").get<std::string>()));
        const int64_t toCopy = j.at("toCopy").get<int64_t>();
        if (!verdict || toCopy < 0) throw std::runtime_error("not a card's last check");
        return LastCheck{*verdict, toCopy, Date{j.at("at").get<double>()}};
    } catch (const std::exception&) {
        Log::passedOver(catalogLog(), QStringLiteral("reading the last check of the card ") + card);
        return std::nullopt;
    }
}

// The three field names and their types must match what read asks for.
void LastCheck::write(Catalog& catalog, const QString& card, const LastCheck& check) {
    Json j = Json::object();
    j["verdict"] = CardVerdicts::text(check.verdict).toStdString();
    j["toCopy"] = check.toCopy;
    j["at"] = check.at.sinceReference;
    catalog.setSetting(key(card), QString::fromStdString(j.dump()));
}

std::optional<Status> LastCheck::light() const {
    // A check that found nothing missing yet could not confirm every copy says no colour.
    return CardVerdicts::light(verdict);
}

QString LastCheck::line(const QString& cardName) const {
    QString told;
    switch (verdict) {
    case CardVerdict::safe: told = QStringLiteral("Safe to format"); break;
    case CardVerdict::onlyHere: told = QStringLiteral("Only on your ") + PlatformWords::computer; break;
    default:
        // For example, a count of 3 is told as files to copy, while a count of 0 means nothing was
        // missing but confirmation was incomplete.
        told = toCopy > 0 ? Summary::counted(toCopy, QStringLiteral("file")) + QStringLiteral(" to copy")
                          : QStringLiteral("not every copy checked yet");
        break;
    }
    return cardName + QStringLiteral(" was last checked ") + Summary::shortDate(at) + QStringLiteral(": ") + told +
           QStringLiteral(". Plug it in to check again.");
}
