#include "VeskarCore/Media/Check1Result.h"

#include "Common/EnumText.h"
#include "Common/JsonRecord.h"
#include "Common/PlatformWords.h"

#include <algorithm>

namespace {

constexpr auto statuses = enumTexts<Status>("status", {
    {Status::green, u"green"},
    {Status::red, u"red"},
    {Status::grey, u"grey"},
});
static_assert(statuses.cases() == Statuses::allCases);

using Waiting = Check1Result::Waiting;
constexpr auto waitings = enumTexts<Waiting>("waiting", {
    {Waiting::reading, u"reading"},
    {Waiting::workingDrive, u"workingDrive"},
    {Waiting::noWorkingDrive, u"noWorkingDrive"},
    {Waiting::macFolderMissing, u"macFolderMissing"},
});
static_assert(waitings.cases() == Check1Waitings::allCases);

}  // namespace

namespace Statuses {
QString text(Status s) { return statuses.text(s); }
std::optional<Status> fromText(const QString& t) { return statuses.fromText(t); }
}  // namespace Statuses

void to_json(Json& j, Status s) { j = statuses.toJson(s); }
void from_json(const Json& j, Status& s) { s = statuses.fromJson(j); }

namespace Check1Waitings {
QString text(Waiting w) { return waitings.text(w); }
std::optional<Waiting> fromText(const QString& t) { return waitings.fromText(t); }
}  // namespace Check1Waitings

void to_json(Json& j, Waiting w) { j = waitings.toJson(w); }
void from_json(const Json& j, Waiting& w) { w = waitings.fromJson(j); }

int Check1Result::redCount() const {
    return static_cast<int>(std::count_if(files.begin(), files.end(), [](const File& f) { return f.status == Status::red; }));
}

int Check1Result::checkingCount() const {
    return static_cast<int>(
        std::count_if(files.begin(), files.end(), [](const File& f) { return f.status == Status::red && f.checking; }));
}

int Check1Result::waitsForDriveCount() const {
    return static_cast<int>(std::count_if(files.begin(), files.end(),
                                          [](const File& f) { return f.status == Status::red && f.waitsForDrive; }));
}

bool Check1Result::onlyChecking() const {
    const int checking = checkingCount();
    return checking > 0 && checking == redCount();
}

bool Check1Result::allGreen() const {
    return !waiting && !files.empty() &&
           std::all_of(files.begin(), files.end(), [](const File& f) { return f.status == Status::green; });
}

bool Check1Result::copiedAndChecked() const { return allGreen() && !fromMemory && targetPluggedIn; }

QString Check1Result::onWhat() const {
    QStringList names;
    names << target << others;
    for (QString& n : names) {
        if (macNames.contains(n)) n = QStringLiteral("your ") + PlatformWords::computer;
    }
    if (names.size() == 1) return names.front();
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QStringList Check1Result::onlyInMacFolders(const QSet<QString>& names, bool targetIsMac) const {
    QStringList out;
    for (const File& f : files) {
        if (!targetIsMac && !f.matches.isEmpty()) continue;
        const bool allMac = std::all_of(f.elsewhere.begin(), f.elsewhere.end(),
                                        [&](const QString& n) { return names.contains(n); });
        if (allMac) out << f.path;
    }
    return out;
}

namespace {

using JsonRecord::field;
using File = Check1Result::File;
using Group = Check1Result::Group;

constexpr auto fileFields = JsonRecord::fields(
    field("path", &File::path), field("size", &File::size), field("capture", &File::capture),
    field("camera", &File::camera), field("day", &File::day), field("kind", &File::kind),
    field("status", &File::status), field("note", &File::note), field("matches", &File::matches),
    field("likely", &File::likely), field("elsewhere", &File::elsewhere), field("checking", &File::checking),
    field("waitsForDrive", &File::waitsForDrive));

constexpr auto groupFields = JsonRecord::fields(
    field("camera", &Group::camera), field("day", &Group::day), field("kind", &Group::kind),
    field("status", &Group::status), field("total", &Group::total), field("red", &Group::red),
    field("suggest", &Group::suggest), field("suggestWhy", &Group::suggestWhy), field("files", &Group::files));

constexpr auto resultFields = JsonRecord::fields(
    field("card", &Check1Result::card), field("cardUUID", &Check1Result::cardUUID),
    field("target", &Check1Result::target), field("targetUUID", &Check1Result::targetUUID),
    field("targetPluggedIn", &Check1Result::targetPluggedIn), field("others", &Check1Result::others),
    field("workingNames", &Check1Result::workingNames), field("files", &Check1Result::files),
    field("groups", &Check1Result::groups), field("waiting", &Check1Result::waiting),
    field("macNames", &Check1Result::macNames), field("onlyOnMac", &Check1Result::onlyOnMac),
    field("fromMemory", &Check1Result::fromMemory));

}  // namespace

void to_json(Json& j, const File& f) { JsonRecord::write(j, f, fileFields); }
void from_json(const Json& j, File& f) { f = JsonRecord::read<File>(j, fileFields); }
void to_json(Json& j, const Group& g) { JsonRecord::write(j, g, groupFields); }
void from_json(const Json& j, Group& g) { g = JsonRecord::read<Group>(j, groupFields); }
void to_json(Json& j, const Check1Result& r) { JsonRecord::write(j, r, resultFields); }
void from_json(const Json& j, Check1Result& r) { r = JsonRecord::read<Check1Result>(j, resultFields); }
