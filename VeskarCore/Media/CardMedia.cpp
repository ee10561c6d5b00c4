/*
 * Sorts the chosen files of a card by the camera body that made them, and names a folder for each
 * body. The files are put in capture order, then the videos and the photos are walked separately,
 * each adding to the entry of its model and serial. Entries keep the order in which their bodies
 * first appear, and the folder letters follow that order. Serial lookups therefore decide how many
 * entries, and so folders, a model gets.
 */
#include "VeskarCore/Media/CardMedia.h"

#include "Common/JsonRecord.h"
#include "VeskarCore/Media/Recordings.h"
#include "VeskarCore/Files/WorkContext.h"

#include "VeskarCore/Media/CameraNames.h"
#include "VeskarCore/Media/CardFiles.h"
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Media/Metadata.h"

#include <QSet>
#include <algorithm>

CardMedia::CardMedia(QString day_, QStringList photos_, std::vector<Camera> cameras_, QStringList audio_,
                     std::optional<std::vector<Camera>> photoCameras_)
    : day(std::move(day_)), photos(std::move(photos_)), cameras(std::move(cameras_)), audio(std::move(audio_)) {
    // A given list is used as it is, even an empty one. Without one, all photos go under a single
    // unknown camera, so that they still have an entry.
    if (photoCameras_) {
        photoCameras = std::move(*photoCameras_);
    } else if (!photos.isEmpty()) {
        photoCameras.push_back(Camera{CameraBody{Metadata::unknownCamera, std::nullopt}, photos, {}, {}});
    }
}

namespace {

// Folder listings of one call: each folder is listed, and its names keyed, at most once.
class Listings {
public:
    explicit Listings(const std::optional<QString>& mount) : mount_(mount) {}

    // The absolute folder of a card path and its names, or nothing when the card is not mounted.
    std::optional<std::pair<QString, FolderNames>> of(const QString& cardPath) {
        if (!mount_) return std::nullopt;
        const QString folder = MediaRules::parentFolder(cardPath);
        // A file at the top of the card has no parent folder, so the mount point itself is listed.
        const QString absolute = folder.isEmpty() ? *mount_ : *mount_ + u'/' + folder;
        auto it = names_.find(absolute);
        // A failed listing is kept as an empty one, so an unreadable folder isn't tried again for
        // each of its files.
        if (it == names_.end()) it = names_.insert(absolute, FolderNames(CardFiles::list(absolute).value_or(QStringList{})));
        return std::pair{absolute, *it};
    }

private:
    std::optional<QString> mount_;
    QHash<QString, FolderNames> names_;
};

// Finds the body's entry or appends a new one. Bodies without a serial are equal when their models
// are, so they share an entry. The reference holds only until the next append, which may move the
// list's storage.
CardMedia::Camera& entryFor(std::vector<CardMedia::Camera>& list, const CameraBody& body) {
    auto it = std::find_if(list.begin(), list.end(), [&](const CardMedia::Camera& c) { return c.body == body; });
    if (it != list.end()) return *it;
    list.push_back(CardMedia::Camera{body, {}, {}, {}});
    return list.back();
}

// No serial is looked up for a drone or when the card isn't mounted, so such files are told apart
// by model alone.
std::optional<QString> serialFor(const Check1Result::File& f, const std::optional<std::pair<QString, FolderNames>>& listing,
                                 MediaKind kind) {
    if (f.camera == Metadata::drone || !listing) return std::nullopt;
    return CameraBody::serialOf(MediaRules::lastComponent(f.path), listing->first, listing->second, kind);
}

// Gives one name per entry, in the same order. Two FX3 bodies and one R5 give "FX3 A", "FX3 B" and
// "R5".
QStringList folderNames(const std::vector<CardMedia::Camera>& entries, const QHash<QString, QString>& names) {
    QHash<QString, int> perModel;
    // The counting comes first because the first body of a model must already know whether it
    // needs a letter.
    for (const auto& e : entries) perModel[e.body.model] += 1;
    QHash<QString, int> seen;
    QStringList out;
    for (const auto& e : entries) {
        const QString base = CameraNames::shortName(e.body.model, names);
        if (perModel.value(e.body.model) == 1) {
            out << base;
            continue;
        }
        // The index is held at 25, so the name always ends in a capital from A to Z.
        const int index = std::min(seen[e.body.model]++, 25);
        out << base + u' ' + QChar(u'A' + index);
    }
    return out;
}

}  // namespace

CardMedia CardMedia::from(const Check1Result& result, const std::vector<Check1Result::Group>& groups,
                          const std::optional<QString>& cardMount, const std::function<bool(const QString& path)>& goOn) {
    // Called before the reads for each video and photo, so a stop takes effect between files. It
    // throws, so the caller gets no half-filled result; an empty `goOn` never stops.
    const auto reaching = [&goOn](const Check1Result::File& f) {
        if (goOn && !goOn(f.path)) throw WorkContext::Stopped();
    };
    // Being a set, it counts a path once even if several groups hold it.
    QSet<QString> chosenPaths;
    for (const auto& g : groups) {
        for (const QString& p : g.files) chosenPaths.insert(p);
    }
    std::vector<const Check1Result::File*> chosen;
    for (const auto& f : result.files) {
        if (chosenPaths.contains(f.path)) chosen.push_back(&f);
    }
    // The order matters below: photos are compared with the one before them, and the first body
    // seen gets the first letter. Ties go by path, so files taken at the same moment keep a fixed
    // order.
    std::stable_sort(chosen.begin(), chosen.end(), [](const Check1Result::File* a, const Check1Result::File* b) {
        if (a->capture != b->capture) return a->capture < b->capture;
        return a->path < b->path;
    });

    CardMedia media;
    Listings listings(cardMount);

    for (const Check1Result::File* f : chosen) {
        if (f->kind != MediaKind::video) continue;
        reaching(*f);
        const QString name = MediaRules::lastComponent(f->path);
        const auto listing = listings.of(f->path);
        const auto clip = CameraBody::clipNumber(name);
        std::optional<CameraBody::Span> span;
        if (listing) span = CameraBody::recording(name, listing->first, listing->second);
        // Without a companion the clip still gets a span, half a second from its capture time.
        if (!span) span = CameraBody::Span{f->capture, f->capture.addingSeconds(0.5)};
        Camera& entry = entryFor(media.cameras, CameraBody{f->camera, serialFor(*f, listing, MediaKind::video)});
        entry.files << f->path;
        // A name without a number adds no clip, so `clips` can be shorter than `files` and their
        // positions needn't match. `recordings` gets one span for every file.
        if (clip) entry.clips.push_back(*clip);
        entry.recordings.push_back(*span);
    }

    struct Previous {
        QString folder;
        std::optional<CameraBody::ClipNumber> clip;
        CameraBody body;
    };
    // After IMG_0041, a photo IMG_0042 of the same folder and model takes over its body without a
    // serial lookup, and so does a second file numbered 0041, such as a raw file beside its JPEG.
    // IMG_0044 is looked up afresh. The check against INT64_MAX keeps the addition of 1 from
    // overflowing.
    std::optional<Previous> previous;
    for (const Check1Result::File* f : chosen) {
        if (f->kind != MediaKind::photo) continue;
        reaching(*f);
        const QString folder = MediaRules::parentFolder(f->path);
        const auto clip = CameraBody::clipNumber(MediaRules::lastComponent(f->path));
        // A photo continuing the previous one's numbering in the same folder is from the same body.
        const bool continues = previous && previous->folder == folder && previous->body.model == f->camera && clip &&
                               previous->clip && previous->clip->prefix == clip->prefix &&
                               (clip->number == previous->clip->number ||
                                (previous->clip->number < INT64_MAX && clip->number == previous->clip->number + 1));
        const CameraBody body = continues ? previous->body
                                          : CameraBody{f->camera, serialFor(*f, listings.of(f->path), MediaKind::photo)};
        Camera& entry = entryFor(media.photoCameras, body);
        entry.files << f->path;
        if (clip) entry.clips.push_back(*clip);
        // Set for every photo, numbered or not, so a photo without a number ends the run.
        previous = Previous{folder, clip, body};
    }

    // With several groups chosen, the first one's day stands for all of them.
    media.day = groups.empty() ? QString() : groups.front().day;
    for (const Check1Result::File* f : chosen) {
        // Photos are listed here as well as under their cameras; videos appear only under theirs.
        if (f->kind == MediaKind::photo) media.photos << f->path;
        else if (f->kind == MediaKind::audio) media.audio << f->path;
    }
    return media;
}

// `names` holds the user's own short names, and each result belongs to the camera at the same
// position.
QStringList CardMedia::newShootFolders(const QHash<QString, QString>& names) const { return folderNames(cameras, names); }

QStringList CardMedia::newShootPhotoFolders(const QHash<QString, QString>& names) const {
    return folderNames(photoCameras, names);
}

namespace {
using JsonRecord::field;
using Camera = CardMedia::Camera;

// Recordings are pairs of dates, and this field names its own converters for them.
constexpr auto cameraFields = JsonRecord::fields(
    field("body", &Camera::body), field("files", &Camera::files), field("clips", &Camera::clips),
    field("recordings", &Camera::recordings, &Recordings::toJson, &Recordings::fromJson));

constexpr auto mediaFields = JsonRecord::fields(
    field("day", &CardMedia::day), field("photos", &CardMedia::photos), field("cameras", &CardMedia::cameras),
    field("audio", &CardMedia::audio), field("photoCameras", &CardMedia::photoCameras));
}  // namespace

void to_json(Json& j, const CardMedia::Camera& c) { JsonRecord::write(j, c, cameraFields); }
void from_json(const Json& j, CardMedia::Camera& c) { c = JsonRecord::read<CardMedia::Camera>(j, cameraFields); }
void to_json(Json& j, const CardMedia& m) { JsonRecord::write(j, m, mediaFields); }
void from_json(const Json& j, CardMedia& m) { m = JsonRecord::read<CardMedia>(j, mediaFields); }
