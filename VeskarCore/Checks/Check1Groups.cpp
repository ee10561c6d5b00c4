/*
 * Makes result files from a card's catalog rows and gathers them by camera, shooting day and kind.
 * The steps of orderAndGroup() depend on their order: the small-hours rule compares each file with
 * the one before it, so it needs sorted files, and the groups need the days it sets. The caller's
 * vector comes back sorted and with those days.
 */
#include "VeskarCore/Checks/Check1Groups.h"

#include "VeskarCore/Checks/Check1Days.h"
#include "Common/Text.h"
#include "VeskarCore/Media/Metadata.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace Check1 {

Check1Result::File cardFile(const FileRecord& record) {
    Check1Result::File f;
    f.path = record.path;
    f.size = record.size;
    f.capture = record.capture ? *record.capture : Date::fromUnix(static_cast<double>(record.mtimeNs) / 1e9);
    f.camera = record.camera ? *record.camera : Metadata::unknownCamera;
    f.day = Metadata::dayKey(f.capture);
    f.kind = record.kind;
    // Red is the starting point: verdict() turns a file green when it finds a copy, and preview()
    // leaves all of them red.
    f.status = Status::red;
    return f;
}

std::vector<Check1Result::Group> orderAndGroup(std::vector<Check1Result::File>& files) {
    // Paths compare in plain order; its normalised keys are made once per file.
    std::vector<std::pair<QList<uint>, Check1Result::File>> keyed;
    keyed.reserve(files.size());
    // Code points sort differently from UTF-16 units: U+1F600 begins with the unit D83D, which is
    // below U+FF21, yet its code point is above it. std::move is only a cast here, so the path is
    // still whole when the key is made.
    for (Check1Result::File& f : files) keyed.emplace_back(Text::nfc(f.path).toUcs4(), std::move(f));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second.capture != b.second.capture) return a.second.capture < b.second.capture;
        return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end());
    });
    files.clear();
    for (auto& [key, f] : keyed) files.push_back(std::move(f));

    applySmallHours(files);

    std::vector<Check1Result::Group> groups;
    const auto keyLess = [](const GroupKey& a, const GroupKey& b) {
        return std::tie(a.camera, a.day, a.kind) < std::tie(b.camera, b.day, b.kind);
    };
    // Positions stay right when `groups` grows and moves its elements; pointers would not.
    std::map<GroupKey, size_t, decltype(keyLess)> at(keyLess);  // → position in groups
    for (const Check1Result::File& f : files) {
        const GroupKey key{f.camera, f.day, f.kind};
        auto it = at.find(key);
        if (it == at.end()) {
            Check1Result::Group g;
            g.camera = f.camera;
            g.day = f.day;
            g.kind = f.kind;
            // An empty group would be green; the first red file turns it red for good.
            g.status = Status::green;
            it = at.emplace(key, groups.size()).first;
            groups.push_back(std::move(g));
        }
        Check1Result::Group& g = groups[it->second];
        ++g.total;
        if (f.status == Status::red) {
            ++g.red;
            g.status = Status::red;
        }
        g.files << f.path;
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Check1Result::Group& a, const Check1Result::Group& b) {
        if (a.day != b.day) return Text::plainLess(a.day, b.day);
        const QString ka = MediaKinds::text(a.kind), kb = MediaKinds::text(b.kind);
        if (ka != kb) return ka < kb;
        return Text::plainLess(a.camera, b.camera);
    });
    return groups;
}

}  // namespace Check1
