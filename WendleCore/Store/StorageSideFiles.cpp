#include "WendleCore/Store/Storage.h"

#include "Common/JsonKit.h"
#include "WendleCore/Store/KeptEntry.h"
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

// The elements of a JSON list read one by one: those that can be read, and
// the JSON text of each of the others in `kept`; none when the text is no
// JSON list; `damaged` counts the kept that are damaged.
template <class T>
std::optional<std::vector<T>> readEach(std::string_view text, const char* what, std::vector<std::string>& kept,
                                       int& damaged) {
    auto parsed = JsonKit::parse(text);
    if (!parsed || !parsed->is_array()) return std::nullopt;
    std::vector<T> out;
    for (const JsonKit::Json& element : *parsed) {
        auto one = JsonKit::read<T>(element);
        if (one) {
            out.push_back(std::move(one).value());
            continue;
        }
        qCWarning(lcStore) << what << "that cannot be read is kept as it is:" << one.problem().text();
        auto elementText = JsonKit::dump(element);
        if (!elementText) continue;
        kept.push_back(std::move(elementText).value());
        if (KeptEntry::damaged(element, one.problem())) ++damaged;
    }
    return out;
}

}  // namespace

void Storage::keepUnreadable(const QString& fileName, const QString& stem, const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    const QString copy = copyAside(stem, bytes);
    std::lock_guard guard(lock_);
    setAside_.push_back({fileName, copy, 0});
}

template <class T>
std::optional<std::vector<T>> Storage::readSideList(const QString& fileName, const QString& stem, const char* what,
                                                    std::vector<std::string> Storage::*into) {
    const auto bytes = readSideFile(fileName, stem);
    if (!bytes) return std::nullopt;
    std::vector<std::string> kept;
    int damaged = 0;
    auto list = readEach<T>(sideFileText(*bytes), what, kept, damaged);
    if (!list) {
        qCWarning(lcStore) << fileName << "cannot be read: the file is no list";
        keepUnreadable(fileName, stem, *bytes);
        return std::nullopt;
    }
    std::lock_guard guard(lock_);
    if (!kept.empty()) setAside_.push_back({fileName, {}, int(kept.size()), damaged});
    this->*into = std::move(kept);
    return list;
}

std::string Storage::withKept(const JsonKit::Json& list, std::vector<std::string> Storage::*kept) const {
    std::string text = jsonText(list);
    std::lock_guard guard(lock_);
    const std::vector<std::string>& entries = this->*kept;
    if (entries.empty()) return text;
    // "[...]" with each kept entry after the list's own elements.
    text.pop_back();
    bool first = text.size() == 1;
    for (const std::string& entry : entries) {
        if (!first) text += ',';
        text += entry;
        first = false;
    }
    text += ']';
    return text;
}

std::optional<QByteArray> Storage::readSideFile(const QString& fileName, const QString& stem) {
    std::optional<StoreFile> file;
    try {
        file = readFile(fileName);
    } catch (const std::exception& e) {
        qCWarning(lcStore) << "reading" << fileName << "in" << root_ << "failed:" << e.what();
        std::lock_guard guard(lock_);
        unreadSideFiles_.insert(fileName);
        return std::nullopt;
    }
    {
        std::lock_guard guard(lock_);
        unreadSideFiles_.erase(fileName);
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
    // One by one: a layout damaged, edited by hand or saved by another
    // version leaves the others in the list, and stays in the file.
    return readSideList<SavedLayout>(kLayoutsFile, QStringLiteral("layouts"), "a saved layout", &Storage::keptLayouts_)
        .value_or(std::vector<SavedLayout>{});
}

void Storage::refuseUnread(const QString& fileName) const {
    // What is in the place of a file that could not be read may hold the
    // user's layouts, settings, switch-offs or ticks: it is not written over
    // until a load reads it.
    bool unread = false;
    {
        std::lock_guard guard(lock_);
        unread = unreadSideFiles_.count(fileName) > 0;
    }
    if (unread) throw Problem(Problem::Kind::sideFileNotRead, root_ + u'/' + fileName);
}

void Storage::saveLayouts(const std::vector<SavedLayout>& layouts) {
    refuseUnread(kLayoutsFile);
    writeAtomically(kLayoutsFile, withKept(JsonKit::put(layouts), &Storage::keptLayouts_));
}

StudioSettings Storage::loadSettings() {
    if (std::optional<StudioSettings> read = takeAhead(&ReadAhead::settings)) return std::move(*read);
    const auto bytes = readSideFile(kSettingsFile, QStringLiteral("settings"));
    if (!bytes) return {};
    auto settings = JsonKit::readText<StudioSettings>(sideFileText(*bytes));
    if (settings) return std::move(settings).value();
    qCWarning(lcStore) << "the studio settings cannot be read:" << settings.problem().text();
    keepUnreadable(kSettingsFile, QStringLiteral("settings"), *bytes);
    return {};
}

void Storage::saveSettings(const StudioSettings& settings) {
    refuseUnread(kSettingsFile);
    writeAtomically(kSettingsFile, jsonText(settings.toJson(), JsonKit::Layout::indented));
}

std::vector<PendingSwitchOff> Storage::loadSwitchOffs() {
    if (std::optional<std::vector<PendingSwitchOff>> read = takeAhead(&ReadAhead::switchOffs)) return std::move(*read);
    // One by one: a forgotten switch-off would leave a link live on the
    // service, and one this version cannot read is another version's to do.
    return readSideList<PendingSwitchOff>(kSwitchOffsFile, QStringLiteral("switching-off"), "a switch-off",
                                          &Storage::keptSwitchOffs_)
        .value_or(std::vector<PendingSwitchOff>{});
}

void Storage::saveSwitchOffs(const std::vector<PendingSwitchOff>& switchOffs) {
    refuseUnread(kSwitchOffsFile);
    writeAtomically(kSwitchOffsFile, withKept(JsonKit::put(switchOffs), &Storage::keptSwitchOffs_));
}

std::vector<QString> Storage::unreadSideFiles() const {
    std::lock_guard guard(lock_);
    return {unreadSideFiles_.begin(), unreadSideFiles_.end()};
}

QString Storage::layoutsFile() { return kLayoutsFile; }

QString Storage::settingsFile() { return kSettingsFile; }

QString Storage::switchOffsFile() { return kSwitchOffsFile; }

std::vector<Storage::SetAside> Storage::setAside() const {
    std::lock_guard guard(lock_);
    return setAside_;
}

}  // namespace wendle
