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

// The elements of a JSON list read one by one: those that can be read, with
// `dropped` counting the others; none when the text is no JSON list.
template <class T>
std::optional<std::vector<T>> readEach(std::string_view text, const char* what, int& dropped) {
    auto parsed = JsonKit::parse(text);
    if (!parsed || !parsed->is_array()) return std::nullopt;
    std::vector<T> out;
    for (const JsonKit::Json& element : *parsed) {
        auto one = JsonKit::read<T>(element);
        if (one) {
            out.push_back(std::move(one).value());
            continue;
        }
        qCWarning(lcStore) << what << "that cannot be read:" << one.problem().text();
        ++dropped;
    }
    return out;
}

}  // namespace

void Storage::keepUnreadable(const QString& fileName, const QString& stem, const QByteArray& bytes, int dropped) {
    if (bytes.isEmpty()) return;
    const QString copy = copyAside(stem, bytes);
    std::lock_guard guard(lock_);
    setAside_.push_back({fileName, copy, dropped});
}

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
    if (std::optional<std::vector<SavedLayout>> read = takeAhead(&ReadAhead::layouts)) return std::move(*read);
    const auto bytes = readSideFile(kLayoutsFile, QStringLiteral("layouts"));
    if (!bytes) return {};
    // One by one: a layout damaged or edited by hand leaves the others in the list.
    int dropped = 0;
    auto layouts = readEach<SavedLayout>(sideFileText(*bytes), "a saved layout", dropped);
    if (!layouts) qCWarning(lcStore) << "the saved layouts cannot be read: the file is no list";
    if (!layouts || dropped > 0) keepUnreadable(kLayoutsFile, QStringLiteral("layouts"), *bytes, dropped);
    return std::move(layouts).value_or(std::vector<SavedLayout>{});
}

void Storage::saveLayouts(const std::vector<SavedLayout>& layouts) {
    writeAtomically(kLayoutsFile, jsonText(JsonKit::put(layouts)));
}

StudioSettings Storage::loadSettings() {
    if (std::optional<StudioSettings> read = takeAhead(&ReadAhead::settings)) return std::move(*read);
    const auto bytes = readSideFile(kSettingsFile, QStringLiteral("settings"));
    if (!bytes) return {};
    auto settings = JsonKit::readText<StudioSettings>(sideFileText(*bytes));
    if (settings) return std::move(settings).value();
    qCWarning(lcStore) << "the studio settings cannot be read:" << settings.problem().text();
    keepUnreadable(kSettingsFile, QStringLiteral("settings"), *bytes, 0);
    return {};
}

void Storage::saveSettings(const StudioSettings& settings) {
    writeAtomically(kSettingsFile, jsonText(settings.toJson(), JsonKit::Layout::indented));
}

std::vector<PendingSwitchOff> Storage::loadSwitchOffs() {
    if (std::optional<std::vector<PendingSwitchOff>> read = takeAhead(&ReadAhead::switchOffs)) return std::move(*read);
    const auto bytes = readSideFile(kSwitchOffsFile, QStringLiteral("switching-off"));
    if (!bytes) return {};
    // One by one: a forgotten switch-off would leave a link live on the service.
    int dropped = 0;
    auto offs = readEach<PendingSwitchOff>(sideFileText(*bytes), "a switch-off", dropped);
    if (!offs) qCWarning(lcStore) << "the switch-offs cannot be read: the file is no list";
    if (!offs || dropped > 0) keepUnreadable(kSwitchOffsFile, QStringLiteral("switching-off"), *bytes, dropped);
    return std::move(offs).value_or(std::vector<PendingSwitchOff>{});
}

void Storage::saveSwitchOffs(const std::vector<PendingSwitchOff>& switchOffs) {
    writeAtomically(kSwitchOffsFile, jsonText(JsonKit::put(switchOffs)));
}

QString Storage::layoutsFile() { return kLayoutsFile; }

QString Storage::settingsFile() { return kSettingsFile; }

std::vector<Storage::SetAside> Storage::setAside() const {
    std::lock_guard guard(lock_);
    return setAside_;
}

}  // namespace wendle
