/*
 * Runs the popover's life from the tray click or the program's request to its close. show picks an
 * anchor and an area, opens the window, then starts the outside-press watch and marks the model.
 * However the window closes, its closed signal undoes those last two steps, so the closing paths
 * here just call close. A press outside and the tray's click can be one and the same act, which
 * pressedAt and toggle sort out between them with a timer.
 */
#include "VeskarUI/MenuBar/TrayPopoverController.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Popover.h"
#include "VeskarUI/MenuBar/OutsidePresses.h"
#include "VeskarUI/MenuBar/PopoverPlacement.h"
#include "VeskarUI/MenuBar/StatusItem.h"
#include "VeskarUI/MenuBar/TrayPopover.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

TrayPopoverController::Screens TrayPopoverController::desktopScreens() {
    Screens s;
    s.all = [] {
        QList<Screen> out;
        for (QScreen* screen : QGuiApplication::screens())
            out.push_back({screen->name(), screen->geometry(), screen->availableGeometry()});
        return out;
    };
    s.primary = [] { return int(QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen())); };
    s.pointer = [] { return QCursor::pos(); };
    return s;
}

TrayPopoverController::TrayPopoverController(AppModel& model, StatusItem* item, Screens screens, QObject* parent)
    : QObject(parent), model_(model), item_(item), screens_(std::move(screens)) {
    // Created without a parent, so the destructor has to delete it.
    popover_ = new TrayPopover(model_);
    presses_ = new OutsidePresses(this);
    connect(presses_, &OutsidePresses::pressed, this, &TrayPopoverController::pressedAt);
    connect(popover_, &TrayPopover::closed, this, [this] {
        presses_->watch(false);
        if (model_.popover().shown()) model_.popover().setShown(false);
    });
    // Checks going to sleep take the popover away with the tray item.
    connect(&model_, &AppModel::modelChanged, this, [this] {
        // Queued, so asleep() is read after the code that emitted modelChanged has returned to the
        // event loop.
        QMetaObject::invokeMethod(this, [this] {
            if (isShown() && model_.asleep()) closePopover();
        }, Qt::QueuedConnection);
    });
}

TrayPopoverController::~TrayPopoverController() { delete popover_; }

std::optional<TrayPopoverController::Screen> TrayPopoverController::screenOf(const QRect& r,
                                                                            const QList<Screen>& all) const {
    for (const Screen& s : all) {
        if (s.frame.contains(r.center())) return s;
    }
    return std::nullopt;
}

void TrayPopoverController::show(bool onBuiltInScreen) {
    if (isShown() || model_.asleep()) return;
    const QList<Screen> all = screens_.all();
    // Both branches below fall back to the first screen, so the list must not be empty.
    if (all.isEmpty()) return;
    popover_->adjustSize();
    const QSize size = popover_->sizeHint();
    QPoint corner;
    QRect area;
    bool fromBottom = false;
    auto placeBy = [&](const QRect& anchor, const QRect& available) {
        corner = PopoverPlacement::place(anchor, available, size);
        area = available;
        // A corner above the anchor's top means the popover rises from a bottom panel: an anchor
        // at y 1050 with the corner at y 640 gives true.
        fromBottom = corner.y() < anchor.y();
    };
    if (!onBuiltInScreen) {
        QRect icon = item_ ? item_->geometry() : QRect();
        if (!icon.isValid()) icon = QRect(screens_.pointer(), QSize(1, 1));
        lastIcon_ = icon;
        const std::optional<Screen> own = screenOf(icon, all);
        placeBy(icon, own ? own->available : all.front().available);
    } else {
        QStringList names;
        for (const Screen& s : all) names << s.name;
        const std::optional<int> pick = PopoverPlacement::builtInPick(names, model_.hooks().windows.builtInScreen(), screens_.primary());
        const Screen& target = all.at(pick.value_or(0));
        if (lastIcon_) {
            QList<QRect> frames;
            for (const Screen& s : all) frames << s.frame;
            const std::optional<Screen> own = screenOf(*lastIcon_, all);
            // anchorSpot gets a thickness of at least 1, even for an icon rectangle with no
            // height.
            const int thickness = std::max(lastIcon_->height(), 1);
            const std::optional<QRect> spot = PopoverPlacement::anchorSpot(
                own ? std::optional<QRect>(own->frame) : std::nullopt, frames, target.frame, *lastIcon_, thickness);
            // With no spot on the target screen the popover goes by the icon's old place, limited
            // to the screen that holds it, or to the target's area when no current screen does.
            placeBy(spot.value_or(*lastIcon_), spot ? target.available : (own ? own->available : target.available));
        } else {
            corner = PopoverPlacement::topRight(target.available, size);
            area = target.available;
        }
    }
    // Opened by the program, the popover must not take the keyboard from the window in use, hence
    // the negation.
    popover_->open(corner, area, fromBottom, !onBuiltInScreen);
    presses_->watch(true);
    model_.popover().setShown(true);
}

void TrayPopoverController::pressedAt(const QPoint& where) {
    if (!isShown() || popover_->frameGeometry().contains(where)) return;
    // A press on the icon is the tray's click, which toggles the popover itself.
    const QRect icon = item_ ? item_->geometry() : QRect();
    // Closing here as well would leave the toggle that follows to find the popover hidden and open
    // it again. An invalid place cannot be tested, so that press goes on to close and the timer
    // covers the toggle.
    if (icon.isValid() && icon.contains(where)) return;
    closedByPress_.start();
    closePopover();
}

void TrayPopoverController::toggle() {
    // With the limit at 500, a toggle 120 ms after the closing press is swallowed and the popover
    // stays closed; one after 800 ms opens it. Invalidating the timer lets a single press swallow
    // no more than one toggle, so a quick second click opens the popover.
    if (!isShown() && closedByPress_.isValid() && closedByPress_.elapsed() < sameClickMs) {
        closedByPress_.invalidate();
        return;
    }
    if (isShown()) {
        closePopover();
    } else {
        show(false);
    }
}

void TrayPopoverController::closePopover() {
    // popover_ is a QPointer and turns null if the window is destroyed elsewhere. Closing a
    // visible popover emits closed, which stops the watch and updates the model.
    if (popover_ && popover_->isVisible()) popover_->close();
}

bool TrayPopoverController::isShown() const { return popover_ && popover_->isVisible(); }

std::optional<QRect> TrayPopoverController::popoverFrame() const {
    if (!isShown()) return std::nullopt;
    return popover_->frameGeometry();
}

TrayPopover* TrayPopoverController::popover() const { return popover_; }
