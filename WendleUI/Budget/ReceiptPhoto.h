#pragma once
#include "WendleCore/Board/MediaItem.h"

#include <QWidget>
#include <optional>

namespace wendle {

class Covers;
class WendleModel;

// A photo receipt fitted into the view with 16 points around it, its aspect
// kept, drawn from the model's scaled copies (made on the picture pool).
// Nothing is drawn while no copy is kept, or when the file can't be read.
class ReceiptPhoto final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 16;

    ReceiptPhoto(WendleModel& model, MediaItem photo, QWidget* parent = nullptr);
    // Where the photo is drawn, in the view's coordinates.
    QRect photoRect() const;
    // What the last drawing showed: the photo, or nothing.
    bool showedPhoto() const { return showed_; }
    // A copy of the photo is still being made.
    bool waiting() const;

signals:
    void drawn();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MediaItem photo_;
    Covers* copies_;
    bool showed_ = false;
};

}  // namespace wendle
