#pragma once
#include <QObject>
#include <QRectF>
#include <QUuid>
#include <utility>
#include <vector>

class QTimer;

namespace wendle {

class BoardScene;

// Makes the cards' face pictures while the board rests, a few milliseconds
// at a time, so a zoom's first frames find them made: the pictures of the
// cards in sight at the scales next to the zoom's, then the grey bars of
// every card, which a zoom out shows by the thousand.
class FaceWarmer final : public QObject {
    Q_OBJECT
public:
    FaceWarmer(BoardScene& scene, QObject* parent);
    // Begins again for the cards meeting `seen` (board points) at this many
    // device pixels a point.
    void start(const QRectF& seen, double devicePerPoint);
    void stop();
    bool busy() const { return next_ < queue_.size(); }
    // The milliseconds each turn of the event loop may spend.
    static constexpr double kSliceMs = 3;

private:
    void work();

    BoardScene& scene_;
    QTimer* timer_;
    double devicePerPoint_ = 1;
    // Card ids, and whether only the bars are wanted.
    std::vector<std::pair<QUuid, bool>> queue_;
    std::size_t next_ = 0;
};

}  // namespace wendle
