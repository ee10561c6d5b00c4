#include "VeskarCore/Shoots/AddToShootCameras.h"

#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/ReadOnlyFileMedia.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Media/Metadata.h"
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
        const QStringList names = dir == folder ? entries : ShootListing::visibleSorted(dir);
        for (const QString& file : names) {
            const MediaKind kind = MediaRules::kind(file);
            if (kind != MediaKind::video && kind != MediaKind::photo) continue;
            const QString stem = MediaRules::stemOfName(file);
            if (const auto clip = CameraBody::clipNumber(file)) {
                const auto it = out.lastClip.find(clip->prefix);
                if (clip->number >= (it == out.lastClip.end() ? 0 : it->second)) {
                    out.lastClip[clip->prefix] = clip->number;
                    out.lastName[clip->prefix] = stem;
                }
            }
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
                if (const auto span = CameraBody::recording(file, dir, names)) out.recordings.push_back(*span);
                else if (const auto info = ReadOnlyFile::info(dir + u'/' + file))
                    out.recordings.emplace_back(info->mtime().addingSeconds(-0.5), info->mtime());
            }
        }
    }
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
Json spans(const std::vector<CameraBody::Span>& list) {
    Json j = Json::array();
    for (const auto& [from, to] : list) j.push_back(Json::array({from.sinceReference, to.sinceReference}));
    return j;
}
std::vector<CameraBody::Span> readSpans(const Json& j) {
    std::vector<CameraBody::Span> out;
    for (const Json& s : j.at("recordings")) out.emplace_back(s.at(0).get<Date>(), s.at(1).get<Date>());
    return out;
}
}  // namespace

void to_json(Json& j, const CameraFolder& f) {
    j = Json::object();
    j["name"] = f.name;
    JsonField::putOptional(j, "model", f.model);
    QStringList bodies(f.bodies.begin(), f.bodies.end());
    bodies.sort();
    j["bodies"] = bodies;
    Json last = Json::object(), names = Json::object();
    for (const auto& [p, n] : f.lastClip) last[p.toStdString()] = n;
    for (const auto& [p, n] : f.lastName) names[p.toStdString()] = n.toStdString();
    j["lastClip"] = last;
    j["lastName"] = names;
    j["recordings"] = spans(f.recordings);
}

void from_json(const Json& j, CameraFolder& f) {
    f.name = JsonField::require<QString>(j, "name");
    f.model = JsonField::optional<QString>(j, "model");
    const auto bodies = JsonField::require<QStringList>(j, "bodies");
    f.bodies = QSet<QString>(bodies.begin(), bodies.end());
    f.lastClip.clear();
    f.lastName.clear();
    for (const auto& [p, n] : j.at("lastClip").items()) f.lastClip[QString::fromStdString(p)] = n.get<int64_t>();
    for (const auto& [p, n] : j.at("lastName").items()) f.lastName[QString::fromStdString(p)] = n.get<QString>();
    f.recordings = readSpans(j);
}

void to_json(Json& j, const Assignment& a) {
    j = Json::object();
    j["body"] = a.body;
    j["folder"] = a.folder;
    j["path"] = a.path;
    j["isNew"] = a.isNew;
    j["reason"] = a.reason;
    j["files"] = a.files;
    JsonField::putOptional(j, "question", a.question);
    j["alternatives"] = a.alternatives;
    j["key"] = a.key;
}

void from_json(const Json& j, Assignment& a) {
    a.body = JsonField::require<CameraBody>(j, "body");
    a.folder = JsonField::require<QString>(j, "folder");
    a.path = JsonField::require<QString>(j, "path");
    a.isNew = JsonField::require<bool>(j, "isNew");
    a.reason = JsonField::require<QString>(j, "reason");
    a.files = JsonField::require<QStringList>(j, "files");
    a.question = JsonField::optional<QString>(j, "question");
    a.alternatives = JsonField::require<QStringList>(j, "alternatives");
    a.key = JsonField::require<QString>(j, "key");
}

}  // namespace AddToShoot
