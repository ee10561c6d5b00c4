#pragma once
#include "WendleCore/Production/ShotList.h"

#include <QGraphicsItem>
#include <QUuid>
#include <vector>

namespace wendle {

class ShotGridButton;

// The heading above one scene of a shots section's grid, from two scenes on:
// "SCENE n", the scene's title (typed in place while its box is active) and,
// on an editable board, the scene's own "Add a shot", over a line.
class SceneHeadingItem final : public QGraphicsItem {
public:
    struct Shown {
        QUuid scene;
        QString title;
        std::size_t shots = 0;  // the scene's shots as shown
        int index = 0;  // among the scenes shown
        QUuid section;
        QSizeF size;
        bool dark = false;
        bool readOnly = false;
        bool typing = false;  // the title is typed in
        bool operator==(const Shown& other) const {
            return scene == other.scene && title == other.title && shots == other.shots && index == other.index && section == other.section && size == other.size &&
                   dark == other.dark && readOnly == other.readOnly && typing == other.typing;
        }
    };

    explicit SceneHeadingItem(QGraphicsItem* parent);
    bool show(Shown shown);
    const Shown& shown() const { return shown_; }

    QRectF labelRect() const;
    // Where the title is drawn or typed, in the heading's coordinates.
    QRectF titleRect() const;
    // Empty read-only.
    QRectF addRect() const;
    static QFont titleFont();
    // The keyboard's stops on the title and on "Add a shot"; none read-only.
    std::vector<QGraphicsItem*> keyStops() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    Shown shown_;
    ShotGridButton* titleStop_;
    ShotGridButton* addStop_;
};

}  // namespace wendle
