#pragma once
#include "WendleMedia/LoopPlayer.h"
#include "WendleMedia/Unplayable.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

namespace wendle {

// The live control of a video playing on a board: it owns the file's loop
// player, remembers whether the user wants it playing (it starts playing) and
// whether its sound is on (it starts muted), and keeps the clock the scrub
// bar shows. Each control enters itself in a table by the file it plays, held
// weakly, so Space on a picked video finds the player that shows it; the
// newest control of a file still alive is the one found, and a control leaves
// the table when it goes. GUI thread only; destroying the control stops its player.
class VideoControl : public QObject {
    Q_OBJECT
public:
    // The play position within the current pass and the length, in seconds.
    struct Clock {
        double time = 0;
        double length = 0;
    };

    // `length`: what the board knows of the file's length (0 when nothing);
    // the file's own replaces it once the player has read it.
    static std::shared_ptr<VideoControl> make(const QString& file, double length);
    // The same with the player's clock, sound output and open limit given (tests).
    static std::shared_ptr<VideoControl> make(const QString& file, double length, LoopPlayer::Options options);
    // The live control of the file; none when no player shows it.
    static std::shared_ptr<VideoControl> find(const QString& file);
    ~VideoControl() override;

    const QString& file() const { return file_; }
    bool playing() const { return playing_; }
    bool muted() const { return muted_; }
    const Clock& clock() const { return clock_; }
    // Why the file cannot be played, once the player found out; the pictures shown stay.
    std::optional<Unplayable> unplayable() const { return unplayable_; }
    // The loop player whose pictures are drawn; none before start().
    LoopPlayer* player() const { return player_.get(); }

    // Opens the player on first use, and plays while `playing`.
    void start();
    // Lets the player go, and with it the file, keeping where it stood and the
    // user's wishes: start() opens it again there.
    void letGo();
    // Flips `playing`, then plays or pauses the player; nothing seeks.
    void togglePlay();
    // Sound on or off; sound that cannot be opened leaves it muted.
    void setMuted(bool muted);
    // Jumps to the exact frame at `to`, clamped to 0 … length; the clock shows it at once.
    void seek(double to);
    // A view showing the clock came on screen (true) or left it (false); the
    // clock ticks five times a second while one does.
    void watch(bool on);
    bool ticking() const { return ticker_.isActive(); }

    // "m:ss" of whole seconds, minutes not capped at an hour; 0:00 for
    // negative, infinite or undefined times.
    static QString minutesSecondsText(double seconds);

signals:
    // playing, muted or unplayable changed.
    void changed();
    // The clock's time or length changed.
    void clockChanged();

private:
    VideoControl(QString file, double length, LoopPlayer::Options options);
    void tick();
    void learn();

    QString file_;
    LoopPlayer::Options options_;
    std::unique_ptr<LoopPlayer> player_;
    Clock clock_;
    bool playing_ = true;
    bool muted_ = true;
    std::optional<Unplayable> unplayable_;
    qint64 watchers_ = 0;
    QTimer ticker_;
};

}  // namespace wendle
