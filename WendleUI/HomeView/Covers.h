#pragma once
#include "WendleModel/WendleModel.h"

#include <QImage>
#include <QObject>
#include <map>
#include <set>
#include <utility>

namespace wendle {

// The pictures of project covers, always from the model's scaled copies (the
// copies are made on the picture pool, never on this thread). A cover asked
// for before its copy exists draws a kept copy of another size meanwhile, or
// nothing; `landed` says when a copy has come in.
class Covers : public QObject {
    Q_OBJECT
public:
    explicit Covers(WendleModel& model, QObject* parent = nullptr);
    // The picture for a box of this many device pixels; null while none is kept.
    QImage image(const MediaItem& item, QSizeF box);
    // Copies being made, and pictures measured, for covers now.
    std::size_t pending() const { return pending_.size() + measuring_.size(); }

signals:
    void landed();

private:
    std::optional<PictureCopy> copyFor(const MediaItem& item, QSizeF box);
    WendleModel& model_;
    std::set<QString> pending_;
    // The files whose size is being read, with the first cover asked of each.
    std::map<QString, std::pair<MediaItem, QSizeF>> measuring_;
};

}  // namespace wendle
