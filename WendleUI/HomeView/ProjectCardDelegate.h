#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleModel/Handoff/BoardHandoff.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <array>

namespace wendle {

class Covers;
struct ProjectCard;

// Paints a project card: its cover of up to three pictures (fixed zoom 1 at
// the screen's pixel ratio), title, subtitle and status line, and, while the
// pointer is over the card, the delete button in its top-right corner.
class ProjectCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Where each piece of a card sits inside its rectangle.
    struct Geometry {
        QRectF cover;
        std::array<QRectF, 3> pictures;
        QRectF title, subtitle, status;
        QRectF deleteButton;
    };
    static Geometry geometry(const QRectF& card);
    // The card's height for a width.
    static int heightFor(int width);

    ProjectCardDelegate(const BoardHandoff& handoff, Covers& covers, QObject* parent = nullptr);
    void setHovered(const QPersistentModelIndex& index) { hovered_ = index; }
    const QPersistentModelIndex& hovered() const { return hovered_; }
    void setCardSize(QSize size) { size_ = size; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    void paintCover(QPainter* p, const Geometry& g, const std::vector<MediaItem>& covers, const QPalette& palette,
                    const QWidget* widget) const;
    void paintStatus(QPainter* p, const QRectF& line, const ProjectCard& card, const QPalette& palette) const;

    const BoardHandoff& handoff_;
    Covers& covers_;
    QPersistentModelIndex hovered_;
    QSize size_{250, 260};
};

}  // namespace wendle
