#include "WendleModel/Landing.h"
#include "WendleModel/Pictures/BoardPictures.h"

// Photos taken into a board's picture section. Reading, converting and
// storing run on the picture pool; the board changes once the work has landed
// back here, in one undo step, so no drop blocks the window.
namespace wendle {

namespace {

// Both sentences, the first one first; either alone when the other is none.
std::optional<QString> saidTogether(const std::optional<QString>& first, const std::optional<QString>& then) {
    if (!first) return then;
    if (!then) return first;
    return *first + u' ' + *then;
}

}  // namespace

BoardPictures::Task BoardPictures::addPhotos(const QStringList& paths, const QList<QByteArray>& images, const QUuid& board,
                                             const std::optional<QUuid>& section) {
    onThread();
    std::vector<PhotoIntake::Input> inputs;
    for (const QString& path : paths) inputs.push_back({path, {}});
    for (const QByteArray& data : images) inputs.push_back({{}, data});
    return takePhotos(std::move(inputs), board, [section](Board& b) {
        for (std::size_t i = 0; section && i < b.sections.size(); ++i)
            if (b.sections[i].id == *section) return i;
        return b.framesSectionIndex();
    });
}

BoardPictures::Task BoardPictures::takePhotos(std::vector<PhotoIntake::Input> inputs, const QUuid& board,
                                              std::function<std::size_t(Board&)> target, std::optional<QString> alsoSaid) {
    onThread();
    using Taken = PhotoIntake::Taken;
    const QFuture<Taken> work = PhotoIntake::importPhotos(std::move(inputs), host_.storage());
    return photoLandings_.land<Taken>(this, work, [this, board, target = std::move(target),
                                                   alsoSaid = std::move(alsoSaid)](const QFuture<Taken>& f) {
        const PhotoIntake::Landed landed = PhotoIntake::landed(f);
        const std::vector<MediaItem>& taken = landed.items;
        const std::optional<QString> problem = saidTogether(PhotoIntake::problem(landed), alsoSaid);
        if (taken.empty()) {
            host_.setProblem(problem);
            return;
        }
        host_.clearLastRecord();
        host_.update(board, [&](Board& b) {
            auto& items = b.sections[target(b)].items;
            items.insert(items.end(), taken.begin(), taken.end());
        });
        // Those the store had no room for are said, beside those that landed.
        if (problem) host_.setProblem(problem);
    });
}

}  // namespace wendle
