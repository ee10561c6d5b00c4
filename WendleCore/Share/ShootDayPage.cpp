#include "WendleCore/Share/ShootDayPage.h"

#include "Common/JsonKit.h"
#include "Common/Text.h"
#include "WendleCore/Production/ShotList.h"
#include "WendleCore/Share/SharePageWords.h"
#include "WendleCore/Share/SharePageWriter.h"
#include "WendleCore/Share/WebFingerprint.h"

#include <QByteArray>
#include <utility>
#include <vector>

namespace wendle::ShootDayPage {

namespace {

// A frame cropped or turned in the shot list goes as the client page's
// pictures do: under its own key, with its edits, so the web copy the phones
// get is framed as here; one whose shape cannot be written is left out.
ShootDaySnapshot::Shot dayShotOf(const Shot& shot, ShareMediaTable& media) {
    std::optional<QString> frame;
    if (shot.frame)
        if (auto made = SharePageWriter::pictureEntry(*shot.frame)) {
            frame = made->first;
            media.insert_or_assign(std::move(made->first), std::move(made->second));
        }
    return ShootDaySnapshot::Shot(shot.id, shot.number, shot.summary, name(shot.framing), name(shot.movement),
                                  shot.lens, shot.talent, shot.mustHave, shot.done, std::move(frame));
}

}  // namespace

ShootDaySnapshot base(const Board& board, const QString& studio) {
    ShareMediaTable media;
    std::vector<ShootDaySnapshot::Scene> scenes;
    scenes.reserve(board.scenes.size());
    for (const ShotScene& scene : board.scenes) {
        std::vector<ShootDaySnapshot::Shot> shots;
        shots.reserve(scene.shots.size());
        for (const Shot& shot : scene.shots) shots.push_back(dayShotOf(shot, media));
        scenes.emplace_back(scene.id, scene.title, scene.location, Text::trimmed(scene.day), std::move(shots));
    }
    const QString title = board.title.isEmpty() ? SharePageWords::untitledBoard() : board.title;
    return ShootDaySnapshot(board.id, title, studio, ShotList::days(board.scenes), std::move(scenes), std::move(media));
}

ShootDaySnapshot withBoard(ShootDaySnapshot base, ShareSnapshot page) {
    base.logo = page.logo;
    base.hideStudio = page.hideStudio;
    base.board = std::move(page);
    return base;
}

std::optional<QString> version(ShootDaySnapshot page) {
    for (ShootDaySnapshot::Scene& scene : page.scenes)
        for (ShootDaySnapshot::Shot& shot : scene.shots) shot.done = false;
    const JsonKit::Result<std::string> text = JsonKit::dump(page.toJson());
    if (!text) return std::nullopt;
    return WebFingerprint::of(QByteArray::fromStdString(*text)).text();
}

}  // namespace wendle::ShootDayPage
