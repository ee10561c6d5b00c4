#include "WendleUI/FormatStrip/PopTile.h"

#include "WendleUI/ToolBar/ToolButton.h"
#include "WendleUI/Colours/PlanningPalette.h"

#include <QFrame>
#include <QScreen>
#include <QVBoxLayout>

namespace wendle {

namespace {

// How far a window's frame moves to lie whole inside `room` (none when there is no room).
QPoint shiftOnto(const QRect& frame, const QRect& room) {
    if (room.isEmpty()) return {};
    const auto along = [](int low, int high, int from, int to) { return low < from ? from - low : high > to ? to - high : 0; };
    return {along(frame.left(), frame.right(), room.left(), room.right()),
            along(frame.top(), frame.bottom(), room.top(), room.bottom())};
}

}  // namespace

PopTile::PopTile(const QString& symbol, const QString& name, Content content, QWidget* parent)
    : QWidget(parent), content_(std::move(content)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    tile_ = new ToolButton(symbol, name, QString(), QString(), this);
    tile_->setCheckable(true);
    column->addWidget(tile_);
    // The click that toggles: the check state is ours, never the button's own.
    connect(tile_, &ToolButton::clicked, this, [this] { setOpen(!isOpen()); });
}

bool PopTile::isOpen() const { return popup_ && popup_->isVisible(); }

void PopTile::setOpen(bool open) {
    if (open == isOpen()) return follow();
    if (!open) {
        popup_->close();
        return follow();
    }
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("popTile"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    // A press on the tile that closes the popup is not replayed to the tile, which would open it again.
    popup->setAttribute(Qt::WA_NoMouseReplay);
    popup->setFrameShape(QFrame::StyledPanel);
    QPalette colours = popup->palette();
    colours.setColor(QPalette::Window, Planning::surface().in(this));
    popup->setPalette(colours);
    popup->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(10, 10, 10, 10);
    const QPointer<PopTile> self(this);
    layout->addWidget(content_([self] { if (self) self->setOpen(false); }, popup));
    // A click outside, Escape or a close from the content: the tile goes dark again.
    connect(popup, &QObject::destroyed, this, [this] { QMetaObject::invokeMethod(this, [this] { follow(); }, Qt::QueuedConnection); });
    popup_ = popup;
    popup->adjustSize();
    // Beside the tile's trailing edge, its middle level with the tile's, moved
    // up, down or aside as far as it takes to be whole on the tile's screen.
    // Once before it shows, and again with its frame once shown.
    const QRect room = tile_->screen() ? tile_->screen()->availableGeometry() : QRect();
    const QPoint at = tile_->mapToGlobal(QPoint(tile_->width() + 6, tile_->height() / 2 - popup->height() / 2));
    popup->move(at + shiftOnto(QRect(at, popup->size()), room));
    popup->show();
    popup->move(popup->pos() + shiftOnto(popup->frameGeometry(), room));
    follow();
}

void PopTile::hideEvent(QHideEvent* event) {
    if (popup_) popup_->close();
    QWidget::hideEvent(event);
}

void PopTile::setLit(bool lit) {
    lit_ = lit;
    follow();
}

void PopTile::follow() { tile_->setChecked(isOpen() || lit_); }

}  // namespace wendle
