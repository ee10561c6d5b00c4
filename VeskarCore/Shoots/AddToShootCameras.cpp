/*
 * Works out which project a path lies in and reads one camera folder from disk into a summary of
 * its clips, models, serials and recording spans. cameraFolder goes over the folder and its day
 * folders in a single pass, asking CameraBody about the media files and falling back on image data
 * or file times where that gives nothing. No state is kept between calls. The field tables at the
 * end turn summaries and assignments into JSON and back.
 */
#include "VeskarCore/Shoots/AddToShootCameras.h"

#include "Common/JsonRecord.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/ReadOnlyFileMedia.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Media/Metadata.h"
#include "VeskarCore/Media/Recordings.h"
#include "VeskarCore/Folders/ProjectDays.h"
#include "VeskarCore/Shoots/ShootListing.h"

#include <algorithm>

namespace AddToShoot {
namespace {
// The most media files of one camera folder examined for model, serial and recording time.
constexpr int examinedFiles = 60;
}  // namespace

std::optional<QString> shootFolder(const QString& path, const FolderTemplate& layout) {
    const QStringList pieces = ShootListing::pieces(path);
    const qsizetype levels = static_cast<qsizetype>(layout.levels.size());
    // The project is the layout's levels plus one more name: with two levels, "A/B/C/D" gives
    // "A/B/C". A path with no more pieces than levels ends above any project, and ".." could climb
    // out of the folder the text seems to name.
    if (pieces.size() <= levels || pieces.contains(QStringLiteral(".."))) return std::nullopt;
    const QString shoot = pieces.mid(0, levels + 1).join(u'/');
    if (!layout.describes(shoot)) return std::nullopt;
    return shoot;
}

CameraFolder cameraFolder(const QString& name, const QString& parent) {
    CameraFolder out;
    out.name = name;
    const QString folder = parent + u'/' + name;
    const QStringList entries = ShootListing::visibleSorted(folder);
    QStringList scan{folder};
    for (const QString& e : entries)
        if (ProjectDays::number(e) && ShootListing::isDirectory(folder + u'/' + e)) scan << folder + u'/' + e;

    std::map<QString, int> modelCounts;
    int examined = 0;
    for (const QString& dir : scan) {
        const FolderNames names(dir == folder ? entries : ShootListing::visibleSorted(dir));
        for (const QString& file : names.names()) {
            const MediaKind kind = MediaRules::kind(file);
            if (kind != MediaKind::video && kind != MediaKind::photo) continue;
            const QString stem = MediaRules::stemOfName(file);
            // Clip numbers are taken before the examinedFiles limit applies, so the highest one
            // covers a folder of any size. With >= a later file of the same number replaces the
            // stem, and number 0 still counts for a new prefix.
            if (const auto clip = CameraBody::clipNumber(file)) {
                const auto it = out.lastClip.find(clip->prefix);
                if (clip->number >= (it == out.lastClip.end() ? 0 : it->second)) {
                    out.lastClip[clip->prefix] = clip->number;
                    out.lastName[clip->prefix] = stem;
                }
            }
            // The limit is shared by the folder and its day folders, in scan order. After 60 files
            // the rest add only their clip numbers, which is why this is a `continue` and not a
            // `break`.
            if (examined >= examinedFiles) continue;
            ++examined;
            std::optional<QString> model = CameraBody::modelOf(file, dir, names);
            if (!model && kind == MediaKind::photo)
                if (const auto image = ReadOnlyFile::imageInfo(dir + u'/' + file); image && image->model)
                    model = Metadata::friendlyName(image->model);
            if (model) ++modelCounts[*model];
            const auto serial = CameraBody::serialOf(file, dir, names, kind);
            if (serial && model) out.bodies.insert(*model + u'|' + *serial);
            if (kind == MediaKind::video) {
                // Without a span from CameraBody, the modification time becomes the end of a
                // half-second span; a file whose info can't be read adds none.
                if (const auto span = CameraBody::recording(file, dir, names)) out.recordings.push_back(*span);
                else if (const auto info = ReadOnlyFile::info(dir + u'/' + file))
                    out.recordings.emplace_back(info->mtime().addingSeconds(-0.5), info->mtime());
            }
        }
    }
    // Models come in name order and only a strictly higher count wins, so with 3 files each for
    // "A" and "B" the result is "A". With no model found, out.model stays empty.
    int best = 0;
    for (const auto& [model, count] : modelCounts)
        if (count > best) {
            best = count;
            out.model = model;
        }
    return out;
}

std::optional<QString> matching(const QString& name, const QStringList& names) {
    return ShootListing::matching(name, names);
}

QString letter(int n) { return QString(QChar(u'A' + std::clamp(n, 0, 25))); }

namespace {
using JsonRecord::field;

// The bodies as a sorted list.
Json bodiesJson(const QSet<QString>& bodies) {
    // A QSet has no fixed order; sorting makes equal sets write equal JSON.
    QStringList sorted(bodies.begin(), bodies.end());
    sorted.sort();
    return JsonRecord::put(sorted);
}

QSet<QString> bodiesFrom(const Json& j) {
    const auto list = JsonRecord::get<QStringList>(j);
    return QSet<QString>(list.begin(), list.end());
}

// The quoted names are the JSON keys, so changing one cuts the field off from records already
// written. The two functions given for `bodies` and `recordings` must stay each other's inverse.
constexpr auto folderFields = JsonRecord::fields(
    field("name", &CameraFolder::name), field("model", &CameraFolder::model),
    field("bodies", &CameraFolder::bodies, &bodiesJson, &bodiesFrom), field("lastClip", &CameraFolder::lastClip),
    field("lastName", &CameraFolder::lastName),
    field("recordings", &CameraFolder::recordings, &Recordings::toJson, &Recordings::fromJson));

constexpr auto assignmentFields = JsonRecord::fields(
    field("body", &Assignment::body), field("folder", &Assignment::folder), field("path", &Assignment::path),
    field("isNew", &Assignment::isNew), field("reason", &Assignment::reason), field("files", &Assignment::files),
    field("question", &Assignment::question), field("alternatives", &Assignment::alternatives),
    field("key", &Assignment::key));
}  // namespace

void to_json(Json& j, const CameraFolder& f) { JsonRecord::write(j, f, folderFields); }
void from_json(const Json& j, CameraFolder& f) { f = JsonRecord::read<CameraFolder>(j, folderFields); }
void to_json(Json& j, const Assignment& a) { JsonRecord::write(j, a, assignmentFields); }
void from_json(const Json& j, Assignment& a) { a = JsonRecord::read<Assignment>(j, assignmentFields); }

}  // namespace AddToShoot
