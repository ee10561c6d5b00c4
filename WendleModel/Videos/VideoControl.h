#pragma once
#include <QString>
#include <functional>
#include <memory>

namespace wendle {

// The live control of a video playing on a board. Each control enters itself
// in a table by the file it plays, held weakly, so Space on a picked video
// finds the player that shows it; a control leaves the table when it goes.
// GUI thread only.
class VideoControl {
public:
    // Told to play (true) or pause (false).
    using Player = std::function<void(bool play)>;

    static std::shared_ptr<VideoControl> make(const QString& file, Player player);
    // The live control of the file; none when no player shows it.
    static std::shared_ptr<VideoControl> find(const QString& file);
    ~VideoControl();

    bool playing() const { return playing_; }
    // Flips `playing`, then tells the player; nothing seeks.
    void togglePlay();

private:
    VideoControl(QString file, Player player) : file_(std::move(file)), player_(std::move(player)) {}

    QString file_;
    Player player_;
    bool playing_ = false;
};

}  // namespace wendle
