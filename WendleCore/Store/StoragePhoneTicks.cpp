/*
 * Loads and saves the phones' ticks as one JSON file, with a load first handing back what
 * readAhead has already read, if anything.
 */
#include "Common/JsonKit.h"
#include "WendleCore/Store/Storage.h"
#include "WendleCore/Store/StoreLog.h"

#include <string_view>

namespace wendle {

namespace {

const QString kPhoneTicksFile = QStringLiteral("phone-ticks.json");

}  // namespace

PhoneTickFile Storage::loadPhoneTicks() {
    if (std::optional<PhoneTickFile> read = takeAhead(&ReadAhead::phoneTicks)) return std::move(*read);
    const auto bytes = readSideFile(kPhoneTicksFile, QStringLiteral("phone-ticks"));
    // A file that is missing, too large or failed to read gives empty ticks here; of these, only
    // the failed read makes savePhoneTicks throw later.
    if (!bytes) return {};
    auto ticks = JsonKit::readText<PhoneTickFile>(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
    if (ticks) return std::move(ticks).value();
    qCWarning(lcStore) << "the phones' ticks kept here cannot be read:" << ticks.problem().text();
    // Empty bytes hold nothing worth a copy; others are copied aside, since the next save replaces
    // the file.
    if (!bytes->isEmpty()) {
        const QString copy = copyAside(QStringLiteral("phone-ticks"), *bytes);
        std::lock_guard guard(lock_);
        setAside_.push_back({kPhoneTicksFile, copy, 0});
    }
    return {};
}

QString Storage::phoneTicksFile() { return kPhoneTicksFile; }

void Storage::savePhoneTicks(const PhoneTickFile& ticks) {
    refuseUnread(kPhoneTicksFile);
    writeAtomically(kPhoneTicksFile, jsonText(ticks.toJson()));
}

}  // namespace wendle
