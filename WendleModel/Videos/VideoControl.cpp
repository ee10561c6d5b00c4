#include "WendleModel/Videos/VideoControl.h"

#include <map>

namespace wendle {

namespace {

std::map<QString, std::weak_ptr<VideoControl>>& live() {
    static std::map<QString, std::weak_ptr<VideoControl>> table;
    return table;
}

}  // namespace

std::shared_ptr<VideoControl> VideoControl::make(const QString& file, Player player) {
    std::shared_ptr<VideoControl> control(new VideoControl(file, std::move(player)));
    live()[file] = control;
    return control;
}

std::shared_ptr<VideoControl> VideoControl::find(const QString& file) {
    const auto found = live().find(file);
    return found == live().end() ? nullptr : found->second.lock();
}

VideoControl::~VideoControl() {
    const auto found = live().find(file_);
    // A newer control of the same file keeps its entry.
    if (found != live().end() && found->second.expired()) live().erase(found);
}

void VideoControl::togglePlay() {
    playing_ = !playing_;
    if (player_) player_(playing_);
}

}  // namespace wendle
