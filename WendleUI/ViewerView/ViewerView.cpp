/*
 * Lays a full-size viewer over its host and steps through the pictures of one board. The model's
 * viewer request decides what is shown: buttons, keys and clicks only change that request or the
 * board, and follow() answers the model's signals by copying the request into shown_, refilling
 * the widgets through refresh() and starting a fade when the viewer opens or closes. Positions are
 * looked up by picture id each time, never stored. While open, the viewer also filters the
 * program's events, so that its keys are handled before the board's.
 */
#include "WendleUI/ViewerView/ViewerView.h"

#include "Common/Tasks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleModel/PictureDrops.h"
#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/FocusWithin.h"
#include "WendleUI/Small/ReturnPress.h"
#include "WendleUI/ViewerView/ViewerChevron.h"
#include "WendleUI/ViewerView/ViewerPicture.h"
#include "WendleUI/ViewerView/ViewerWords.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace wendle {

namespace {

// The backdrop's grey, at its opacity.
QColor viewerBackdrop() {
    QColor grey = QColor::fromRgbF(0.07f, 0.07f, 0.07f);
    grey.setAlphaF(0.97f);
    return grey;
}

// The dark scheme, whatever the desktop's: the planning colours read it from the window colour.
QPalette viewerPalette(QPalette palette) {
    const QColor text = Qt::white;
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.07f, 0.07f, 0.07f));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3c));
    palette.setColor(QPalette::Base, QColor(0x1c, 0x1c, 0x1e));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(255, 255, 255, 110));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(255, 255, 255, 110));
    return palette;
}

template <typename Label>
Label* viewerLabel(Label* label, int size, double opacity) {
    // A section's title is shown as typed.
    label->setTextFormat(Qt::PlainText);
    // Digits of equal width, so stepping does not shake the text.
    label->setFont(Look::digitsFont(size, QFont::Medium));
    QPalette palette = label->palette();
    QColor ink = Qt::white;
    ink.setAlphaF(float(opacity));
    palette.setColor(QPalette::WindowText, ink);
    label->setPalette(palette);
    return label;
}

QPushButton* viewerButton(QWidget* parent, const QString& name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setMinimumHeight(32);
    // In a dialog, Return would otherwise press a push button that merely happens to be an auto
    // default.
    button->setAutoDefault(false);
    return button;
}

void labelButton(QPushButton* button, const QString& text, const QString& symbol) {
    button->setText(text);
    button->setAccessibleName(text);
    button->setIcon(QIcon(Look::tinted(symbol, Qt::white, 16, button->devicePixelRatioF())));
}

// The place of the picture: the first section holding it, else the free cards.
std::optional<QString> viewerPlace(const Board& board, const QUuid& picture) {
    for (const BoardSection& section : board.sections)
        for (const MediaItem& item : section.items)
            if (item.id == picture) return section.title;
    for (const FreeCard& card : board.free)
        if (card.media && card.media->id == picture) return ViewerWords::onTheBoard();
    return std::nullopt;
}

}  // namespace

// The host becomes the Qt parent and so deletes the viewer with itself.
ViewerView* ViewerView::attachTo(WendleModel& model, QWidget* host) { return new ViewerView(model, host); }

ViewerView::ViewerView(WendleModel& model, QWidget* host) : QWidget(host), model_(model), host_(host) {
    setObjectName(QStringLiteral("viewerView"));
    setPalette(viewerPalette(palette()));
    // paintEvent() lays the backdrop itself; a fill in the opaque window colour would hide the
    // board that shows faintly through.
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    fade_ = new QGraphicsOpacityEffect(this);
    fade_->setOpacity(0);
    setGraphicsEffect(fade_);
    fading_ = new QPropertyAnimation(fade_, "opacity", this);
    fading_->setDuration(kFadeMs);
    // Both fades finish here, and a set shown_ marks the one that opened. After a closing fade the
    // viewer hides and stops watching the program; doing so earlier would cut the fade off.
    connect(fading_, &QPropertyAnimation::finished, this, [this] {
        if (shown_) return;
        hide();
        qApp->removeEventFilter(this);
    });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    column_ = new QWidget(this);
    outer->addWidget(column_);
    auto* rows = new QVBoxLayout(column_);
    rows->setContentsMargins(30, 20, 30, 20);
    rows->setSpacing(14);

    auto* top = new QHBoxLayout;
    // One line however long the section's title: cut to the room beside the
    // close button, which a longer line would push off the viewer.
    position_ = viewerLabel(new LineLimitedLabel(1, column_), 13, 0.8);
    position_->setObjectName(QStringLiteral("viewerPosition"));
    close_ = new QToolButton(column_);
    close_->setObjectName(QStringLiteral("viewerClose"));
    close_->setAutoRaise(true);
    close_->setFixedSize(30, 30);
    close_->setIcon(QIcon(Look::tinted(QStringLiteral("xmark"), Qt::white, 14, devicePixelRatioF())));
    close_->setToolTip(ViewerWords::closeTip());
    close_->setAccessibleName(ViewerWords::closeTip());
    top->addWidget(position_);
    top->addStretch(1);
    top->addWidget(close_);
    rows->addLayout(top);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(16);
    previous_ = new ViewerChevron(QStringLiteral("chevron.left"), ViewerWords::previous(), column_);
    next_ = new ViewerChevron(QStringLiteral("chevron.right"), ViewerWords::next(), column_);
    picture_ = new ViewerPicture(model_, column_);
    middle->addWidget(previous_);
    middle->addWidget(picture_, 1);
    middle->addWidget(next_);
    rows->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    time_ = viewerLabel(new QLabel(column_), 13, 0.6);
    time_->setObjectName(QStringLiteral("viewerTime"));
    makeShot_ = viewerButton(column_, QStringLiteral("viewerMakeShot"));
    cover_ = viewerButton(column_, QStringLiteral("viewerCover"));
    remove_ = viewerButton(column_, QStringLiteral("viewerRemove"));
    labelButton(remove_, ViewerWords::remove(), QStringLiteral("trash"));
    bottom->addWidget(time_);
    bottom->addStretch(1);
    bottom->addWidget(makeShot_);
    bottom->addWidget(cover_);
    bottom->addWidget(remove_);
    rows->addLayout(bottom);

    // No layout of the host places the viewer, so it follows the host's size through this filter.
    host_->installEventFilter(this);
    connect(close_, &QToolButton::clicked, this, &ViewerView::close);
    connect(previous_, &ViewerChevron::clicked, this, [this] { step(-1); });
    connect(next_, &ViewerChevron::clicked, this, [this] { step(1); });
    connect(makeShot_, &QPushButton::clicked, this, &ViewerView::makeShot);
    connect(cover_, &QPushButton::clicked, this, &ViewerView::setCover);
    connect(remove_, &QPushButton::clicked, this, &ViewerView::removeShown);
    connect(&model_.shots(), &BoardShots::changed, this, &ViewerView::follow);
    // A change to the boards may move or remove the picture or change the cover, so it takes the
    // same path as a new request.
    connect(&model_, &WendleModel::changed, this, [this](WendleModel::Field field) {
        if (field == WendleModel::Field::boards) follow();
    });
    // Hidden explicitly, so that showing the host does not show the viewer too. follow() then
    // opens it if the model already holds a request.
    hide();
    follow();
}

// Read afresh from the board at each call: a list or position taken before a change to the model
// no longer counts after it. With nothing shown, or no such board, the list is empty.
std::vector<MediaItem> ViewerView::pictures() const {
    if (!shown_) return {};
    const WendleModel::BoardHandle board = model_.boardHandle(shown_->boardID);
    return board ? board->allMedia() : std::vector<MediaItem>{};
}

// Found by id, so the viewer stays on its picture when others are added, removed or moved around
// it.
std::optional<std::size_t> ViewerView::index() const {
    if (!shown_) return std::nullopt;
    const std::vector<MediaItem> all = pictures();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].id == shown_->item) return i;
    return std::nullopt;
}

void ViewerView::follow() {
    const std::optional<Viewer>& wanted = model_.shots().viewer();
    if (!wanted) {
        if (shown_) {
            // Emptied before the fade starts, because the end of the fade reads shown_ to decide
            // on hiding. refresh() is not called, so the last picture stays in place while it
            // fades.
            shown_.reset();
            indexKnown_ = false;
            madeShot_ = false;
            fadeTo(false);
        }
        return;
    }
    const bool opening = !shown_;
    if (opening) {
        // Numbers the openings, so that a shot finished late can tell whether it was asked for in
        // this one.
        ++opening_;
        madeShot_ = false;
    } else if (wanted->item != shown_->item || wanted->boardID != shown_->boardID) {
        // The "added" mark belongs to one picture; stepping to another offers the button again.
        madeShot_ = false;
    }
    shown_ = wanted;
    const bool known = index().has_value();
    // The picture left its board while on show (a removal here steps on first).
    if (!opening && indexKnown_ && !known && !removing_) {
        close();
        return;
    }
    indexKnown_ = known;
    // Filled before the fade in, so that no earlier picture shows through.
    refresh();
    if (opening) fadeTo(true);
}

void ViewerView::fadeTo(bool shown) {
    fading_->stop();
    // Starting from the present opacity lets a fade turn round midway: closed at 0.4, it goes down
    // from 0.4 with no jump.
    fading_->setStartValue(fade_->opacity());
    fading_->setEndValue(shown ? 1.0 : 0.0);
    if (shown) {
        QWidget* const focus = QApplication::focusWidget();
        // Only a widget outside the viewer is remembered; one inside would be no place to return
        // to after closing.
        if (focus && focus != this && !isAncestorOf(focus)) gaveFocus_ = focus;
        setGeometry(host_->rect());
        // Qt asks the filter installed last first. A closing fade cut short leaves this one
        // installed, so it is taken out and put in again to stand in front.
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
        show();
        raise();
        setFocus(Qt::OtherFocusReason);
    } else {
        giveFocusBack();
    }
    fading_->start();
}

void ViewerView::giveFocusBack() {
    QWidget* const focus = QApplication::focusWidget();
    // If the keyboard has already moved outside the viewer, it is left where it is.
    if (!focus || (focus != this && !isAncestorOf(focus))) return;
    // Hidden with the keyboard, the viewer would keep it: its own Tab ring
    // finds nothing shown, and Tab would go nowhere.
    if (gaveFocus_ && gaveFocus_->isVisible() && gaveFocus_->isEnabled() && gaveFocus_->window() == window())
        gaveFocus_->setFocus(Qt::OtherFocusReason);
    else
        focus->clearFocus();
    gaveFocus_.clear();
}

void ViewerView::refresh() {
    const std::optional<std::size_t> at = index();
    // With the picture not on its board, only the backdrop remains, and a click anywhere on it
    // closes the viewer.
    column_->setVisible(at.has_value());
    if (!at) {
        picture_->setItem(std::nullopt);
        return;
    }
    // index() has just found the picture through this board, so the handle is not null here.
    const WendleModel::BoardHandle board = model_.boardHandle(shown_->boardID);
    const std::vector<MediaItem> all = board->allMedia();
    const MediaItem& item = all[*at];
    // Counted from 1 for the reader: index 0 among 5 pictures is shown as the first of 5.
    position_->setText(ViewerWords::position(static_cast<long long>(*at) + 1, static_cast<long long>(all.size()),
                                             viewerPlace(*board, item.id)));
    // Of three pictures, the first has only a next (1 < 3) and the last only a previous (3 < 3
    // fails).
    previous_->setEnabled(*at >= 1);
    next_->setEnabled(*at + 1 < all.size());
    // The chevrons read their opacity from isEnabled() when drawn.
    previous_->update();
    next_->update();
    const std::optional<QString> time = item.time ? ViewerWords::fromTheVideoAt(*item.time) : std::nullopt;
    time_->setText(time.value_or(QString()));
    time_->setVisible(time.has_value());
    if (madeShot_) labelButton(makeShot_, ViewerWords::addedToTheShotList(), QStringLiteral("checkmark"));
    else labelButton(makeShot_, ViewerWords::makeShot(), QStringLiteral("film.stack"));
    // Out of use once the shot is made, and while this very picture is being copied; a copy under
    // way for another picture does not hold it back.
    makeShot_->setEnabled(!madeShot_ && !makingShots_.count(item.id));
    const bool isCover = board->cover == item.id;
    if (isCover) labelButton(cover_, ViewerWords::theCover(), QStringLiteral("checkmark"));
    else labelButton(cover_, ViewerWords::setAsCover(), QStringLiteral("photo"));
    cover_->setEnabled(!isCover);
    picture_->setItem(item);
}

bool ViewerView::eventFilter(QObject* watched, QEvent* event) {
    // Checked before anything else: the host is not inside the viewer, so the test below would
    // drop its resize. Its events are only watched, never held back.
    if (watched == host_) {
        if (event->type() == QEvent::Resize) setGeometry(host_->rect());
        return false;
    }
    // Watching the whole program while shown, last in and so first asked: keys
    // meant for the viewer never reach the board behind it (its arrows nudge
    // cards, its Escape lets go of the pick).
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget))) return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepting the override tells Qt to deliver the key as an ordinary press instead of
        // firing a shortcut bound to it.
        if (!ownKey(static_cast<QKeyEvent*>(event))) return false;
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (ownKey(static_cast<QKeyEvent*>(event)) && viewerKey(static_cast<QKeyEvent*>(event)->key())) return true;
        // Any other key goes straight to its widget inside the viewer (Tab, Space or Return on a button).
        if (ReturnPress::press(widget, event)) return true;
        // Called directly, the widget gets the key without the program's other filters being
        // asked. The cast is needed because event() is public in QObject but protected in QWidget;
        // the call still reaches the widget's own override.
        static_cast<QObject*>(widget)->event(event);
        return true;
    default:
        return false;
    }
}

bool ViewerView::event(QEvent* event) {
    // The window's shortcuts for these keys wait while the viewer is up.
    if (event->type() == QEvent::ShortcutOverride && ownKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// Bare keys only: Left with Shift or Control held is not claimed from the window's shortcuts.
bool ViewerView::ownKey(const QKeyEvent* key) {
    return key->modifiers() == Qt::NoModifier &&
           (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Escape);
}

void ViewerView::keyPressEvent(QKeyEvent* event) {
    if (!viewerKey(event->key())) QWidget::keyPressEvent(event);
}

// Tells whether the key was taken. An arrow counts as taken even at the first or last picture,
// where step() does nothing, so it does not travel on.
bool ViewerView::viewerKey(int key) {
    switch (key) {
    case Qt::Key_Left: step(-1); return true;
    case Qt::Key_Right: step(1); return true;
    case Qt::Key_Escape: close(); return true;
    default: return false;
    }
}

// Tab and Shift+Tab are handed to FocusWithin with this viewer as the bounds, in place of Qt's own
// walk through the window.
bool ViewerView::focusNextPrevChild(bool next) { return FocusWithin::step(*this, next); }

bool ViewerView::onBackdrop(QPoint at) const {
    // Qt hands a press on a control out of use (a dim chevron, "The cover")
    // and on a text on to the viewer: they are no backdrop all the same.
    QWidget* const under = childAt(at);
    // childAt() finds nothing when the column is hidden, and gives the column itself for its
    // margins and gaps.
    if (!under || under == column_) return true;
    // The picture widget is larger than the frame it draws; the strips beside or above that frame
    // count as backdrop.
    if (under == picture_) return !picture_->pictureRect().contains(picture_->mapFrom(this, at));
    return false;
}

void ViewerView::mousePressEvent(QMouseEvent* event) {
    // Accepted wherever it lands, so that a press never goes on to the host behind. ViewerPicture
    // ignores presses beside its frame, which is how those arrive here.
    event->accept();
    if (onBackdrop(event->position().toPoint())) close();
}

void ViewerView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), viewerBackdrop());
}

void ViewerView::step(int by) {
    const std::optional<Viewer>& request = model_.shots().viewer();
    const std::optional<std::size_t> at = index();
    if (!request || !at) return;
    const std::vector<MediaItem> all = pictures();
    // Signed, so that stepping back from index 0 gives -1 and is refused; an unsigned value would
    // wrap to a huge one. There is no going round from the last picture to the first.
    const long long to = static_cast<long long>(*at) + by;
    if (to < 0 || to >= static_cast<long long>(all.size())) return;
    model_.shots().setViewer(Viewer{request->boardID, all[std::size_t(to)].id});
}

// Only withdraws the request; the fade and the return of the keyboard happen in follow().
void ViewerView::close() { model_.shots().setViewer(std::nullopt); }

void ViewerView::makeShot() {
    const std::optional<std::size_t> at = index();
    if (!at || madeShot_) return;
    // A copy, since the list from pictures() is gone after this statement.
    const MediaItem item = pictures()[*at];
    // One shot a click: the button waits while the picture is copied.
    if (!makingShots_.insert(item.id).second) return;
    makeShot_->setEnabled(false);
    const int opening = opening_;
    const QFuture<std::optional<QUuid>> made = model_.shots().makeShot(item, shown_->boardID);
    Tasks::whenFinished<std::optional<QUuid>>(this, made, [this, opening, picture = item.id](const auto& done) {
        // Erased before the check below, so that the button is free again for this picture even if
        // the viewer has moved on or closed meanwhile.
        makingShots_.erase(picture);
        if (!shown_ || shown_->item != picture) return;
        // Said only in the opening it was made in.
        if (opening == opening_ && done.isValid() && done.resultCount() && done.result()) madeShot_ = true;
        refresh();
    });
}

void ViewerView::setCover() {
    const std::optional<std::size_t> at = index();
    if (!at) return;
    // No widget is touched here; the button changes when the model reports its boards changed and
    // refresh() compares the cover again.
    PictureDrops::setCover(model_, pictures()[*at].id, shown_->boardID);
}

void ViewerView::removeShown() {
    const std::optional<std::size_t> at = index();
    if (!at) return;
    const std::vector<MediaItem> all = pictures();
    const QUuid board = shown_->boardID;
    // Chosen before the removal, while the position still holds. Of A, B and C, removing B goes on
    // to C and removing C goes back to B; removing a lone picture closes the viewer.
    std::optional<QUuid> nextUp;
    if (*at + 1 < all.size()) nextUp = all[*at + 1].id;
    else if (*at >= 1) nextUp = all[*at - 1].id;
    // While this is set, a change reported from within removePicture() does not make follow()
    // close the viewer over the missing picture; the request below then moves it on.
    removing_ = true;
    model_.pictures().removePicture(all[*at].id, board);
    removing_ = false;
    if (!nextUp) close();
    else model_.shots().setViewer(Viewer{board, *nextUp});
}

}  // namespace wendle
