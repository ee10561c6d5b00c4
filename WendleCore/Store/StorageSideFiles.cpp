#include "WendleCore/Store/Storage.h"

#include "Common/JsonKit.h"
#include "WendleCore/Store/StoreLog.h"


namespace wendle {

namespace {

const QString kLayoutsFile = QStringLiteral("layouts.json");
const QString kSettingsFile = QStringLiteral("settings.json");
const QString kSwitchOffsFile = QStringLiteral("switching-off.json");

}  // namespace

// ---- layouts, settings, switch-offs ----

namespace {

std::string_view sideFileText(const QByteArray& b) { return {b.constData(), static_cast<std::size_t>(b.size())}; }

}  // namespace

std::optional<QByteArray> Storage::readSideFile(const QString& fileName, const QString& stem) {
    std::optional<StoreFile> file;
    try {
        file = readFile(fileName);
    } catch (const std::exception& e) {
        qCWarning(lcStore) << "reading" << fileName << "in" << root_ << "failed:" << e.what();
        return std::nullopt;
    }
    if (!file) return std::nullopt;
    if (!file->tooLarge) return std::move(file->bytes);
    qCWarning(lcStore) << fileName << "is too large to be read";
    QString aside;
    try {
        aside = moveAside(fileName, stem, 100);
    } catch (const std::exception& e) {
        qCWarning(lcStore) << "setting aside the too large" << fileName << "failed:" << e.what();
    }
    std::lock_guard guard(lock_);
    setAside_.push_back({fileName, aside, 0});
    return std::nullopt;
}

std::vector<SavedLayout> Storage::loadLayouts() {
    const auto bytes = readSideFile(kLayoutsFile, QStringLiteral("layouts"));
    if (!bytes) return {};
    auto layouts = JsonKit::readText<std::vector<SavedLayout>>(sideFileText(*bytes));
    if (layouts) return std::move(layouts).value();
    qCWarning(lcStore) << "the saved layouts cannot be read:" << layouts.problem().text();
    if (!bytes->isEmpty()) {
        const QString copy = copyAside(QStringLiteral("layouts"), *bytes);
        std::lock_guard guard(lock_);
        setAside_.push_back({kLayoutsFile, copy, 0});
    }
    return {};
}

void Storage::saveLayouts(const std::vector<SavedLayout>& layouts) {
    writeAtomically(kLayoutsFile, jsonText(JsonKit::put(layouts)));
}

StudioSettings Storage::loadSettings() {
    const auto bytes = readSideFile(kSettingsFile, QStringLiteral("settings"));
    if (!bytes) return {};
    auto settings = JsonKit::readText<StudioSettings>(sideFileText(*bytes));
    if (settings) return std::move(settings).value();
    qCWarning(lcStore) << "the studio settings cannot be read:" << settings.problem().text();
    if (!bytes->isEmpty()) {
        const QString copy = copyAside(QStringLiteral("settings"), *bytes);
        std::lock_guard guard(lock_);
        setAside_.push_back({kSettingsFile, copy, 0});
    }
    return {};
}

void Storage::saveSettings(const StudioSettings& settings) {
    writeAtomically(kSettingsFile, jsonText(settings.toJson(), JsonKit::Layout::indented));
}

std::vector<PendingSwitchOff> Storage::loadSwitchOffs() {
    const auto bytes = readSideFile(kSwitchOffsFile, QStringLiteral("switching-off"));
    if (!bytes) return {};
    auto parsed = JsonKit::parse(sideFileText(*bytes));
    std::vector<PendingSwitchOff> out;
    int dropped = 0;
    const bool whole = parsed && parsed->is_array();
    if (whole) {
        // One by one: a forgotten switch-off would leave a link live on the service.
        for (const JsonKit::Json& element : *parsed) {
            auto one = JsonKit::read<PendingSwitchOff>(element);
            if (one) out.push_back(std::move(one).value());
            else ++dropped;
        }
    }
    if ((!whole || dropped > 0) && !bytes->isEmpty()) {
        qCWarning(lcStore) << "switch-offs that cannot be read:" << (whole ? QString::number(dropped) : QStringLiteral("all"));
        const QString copy = copyAside(QStringLiteral("switching-off"), *bytes);
        std::lock_guard guard(lock_);
        setAside_.push_back({kSwitchOffsFile, copy, dropped});
    }
    return out;
}

void Storage::saveSwitchOffs(const std::vector<PendingSwitchOff>& switchOffs) {
    writeAtomically(kSwitchOffsFile, jsonText(JsonKit::put(switchOffs)));
}

std::vector<Storage::SetAside> Storage::setAside() const {
    std::lock_guard guard(lock_);
    return setAside_;
}

}  // namespace wendle
