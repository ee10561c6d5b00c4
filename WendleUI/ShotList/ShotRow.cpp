/*
 * Shows one shot as a table row and sends every edit to the model. A cell's signal goes through
 * change, or toggleDone for the tick, and the cells are brought up to date when follow is called
 * with the shot. The row keeps the shot it last followed in shot_, and its id addresses the edits,
 * the pick and the context menu. The row paints only its background, pick and drop markers, while
 * a done shot's cells are covered by a dimming child widget.
 */
#include "WendleUI/ShotList/ShotRow.h"

#include "Common/Text.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/ShotList/MustChip.h"
#include "WendleUI/ShotList/PlainField.h"
#include "WendleUI/ShotList/ShotDim.h"
#include "WendleUI/ShotList/ShotDescription.h"
#include "WendleUI/ShotList/ShotDropZones.h"
#include "WendleUI/ShotList/ShotFrame.h"
#include "WendleUI/ShotList/ShotHandle.h"
#include "WendleUI/ShotList/ShotListWords.h"
#include "WendleUI/ShotList/ShotMenu.h"
#include "WendleUI/ShotList/ShotTick.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

using Col = ShotColumns::Position;

// Used both for the layout's margins and in heightFor, which must agree.
constexpr int kRowPadding = 7;
constexpr int kAboutGap = 6;

// A fixed-width slot of the row holding one cell, its content left or centred.
QWidget* rowSlot(QWidget* content, Col column, Qt::Alignment align, QWidget* parent) {
    auto* slot = new QWidget(parent);
    slot->setFixedWidth(ShotColumns::kWidths[column]);
    auto* layout = new QHBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    // With an alignment given, the layout leaves the content at its own size instead of stretching
    // it over the slot.
    layout->addWidget(content, 0, align);
    return slot;
}

}  // namespace

// The shot is stored before build runs, because build already reads its id for the handle.
ShotRow::ShotRow(ShotListContext& context, const Shot& shot, QWidget* parent)
    : QWidget(parent), context_(context), shot_(shot) {
    setObjectName(QStringLiteral("shotRow"));
    setFont(planningFont(12.5));
    build();
    const QUuid id = shot.id;
    // The id is copied into the callback, so the drop target names the shot this row was made for.
    context.drops.attach(this, [id] { return ShotDropTarget::before(id); }, true);
    // The markers are painted by this row from what the drop zones report, so each move of the
    // marker needs a repaint.
    connect(&context.drops, &ShotDropZones::moved, this, [this] { update(); });
    // The cells are still blank here, and the shot equals the stored one; shownOnce_ is what lets
    // this first pass through follow's early return.
    follow(shot, false);
}

// Cells are added from left to right in column order, each with its width from ShotColumns. A new
// or moved cell has to match both the column titles and the sum in heightFor.
void ShotRow::build() {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    cells_ = new QWidget(this);
    outer->addWidget(cells_);
    auto* row = new QHBoxLayout(cells_);
    row->setContentsMargins(ShotColumns::kInset, kRowPadding, ShotColumns::kInset, kRowPadding);
    row->setSpacing(ShotColumns::kGap);

    handle_ = new ShotHandle(ShotHandle::Style::row, context_.step, cells_);
    handle_->setShot(shot_.id);
    row->addWidget(handle_);
    tick_ = new ShotTick(18, cells_);
    connect(tick_, &QAbstractButton::clicked, this,
            [this] { context_.model.shots().toggleDone(shot_.id, context_.board); });
    row->addWidget(rowSlot(tick_, Col::tick, Qt::AlignCenter, cells_));
    number_ = new PlanningLabel(QString(), planningFont(13, QFont::DemiBold), Planning::ink(), cells_);
    number_->setFixedWidth(ShotColumns::kWidths[Col::number]);
    number_->setToolTip(ShotListWords::pickHelp());
    number_->setCursor(Qt::PointingHandCursor);
    row->addWidget(number_);
    frame_ = new ShotFrame(context_, false, cells_);
    row->addWidget(frame_);

    auto* about = new QWidget(cells_);
    auto* aboutRow = new QHBoxLayout(about);
    aboutRow->setContentsMargins(0, 0, 0, 0);
    aboutRow->setSpacing(kAboutGap);
    description_ = new ShotDescription([this](const QString& text) {
        change([text](Shot& s) { s.summary = text; });
    }, about);
    aboutRow->addWidget(description_, 1);
    chip_ = new MustChip(about);
    connect(chip_, &QAbstractButton::clicked, this, [this] { change([](Shot& s) { s.mustHave = !s.mustHave; }); });
    aboutRow->addWidget(chip_, 0, Qt::AlignVCenter);
    // The description and chip are the one part of the row with a stretch factor, so they take the
    // width the other cells leave.
    row->addWidget(about, 1);

    framing_ = menuButton(true);
    row->addWidget(rowSlot(framing_, Col::framing, Qt::AlignLeft | Qt::AlignVCenter, cells_));
    const auto addField = [&](Col column, const QString& placeholder, const AppearanceColour& colour,
                              std::function<void(Shot&, const QString&)> write) {
        auto* field = new PlainField(placeholder, colour, cells_);
        field->setFixedWidth(ShotColumns::kWidths[column]);
        // textEdited is sent for typing but not for text set by code, so filling the fields in
        // follow does not write back to the model. Every keystroke is an update of its own.
        connect(field, &QLineEdit::textEdited, this,
                [this, write](const QString& text) { change([write, text](Shot& s) { write(s, text); }); });
        fields_[column] = field;
        row->addWidget(field);
    };
    const QString dash = ShotListWords::dash();
    addField(Col::angle, dash, Planning::inkSoft(), [](Shot& s, const QString& t) { s.angle = t; });
    movement_ = menuButton(false);
    row->addWidget(rowSlot(movement_, Col::movement, Qt::AlignLeft | Qt::AlignVCenter, cells_));
    addField(Col::lens, dash, Planning::ink(), [](Shot& s, const QString& t) { s.lens = t; });
    addField(Col::fps, dash, Planning::inkSoft(), [](Shot& s, const QString& t) { s.fps = t; });
    addField(Col::length, ShotListWords::lengthPlaceholder(), Planning::inkSoft(),
             [](Shot& s, const QString& t) { s.length = t; });
    addField(Col::audio, dash, Planning::inkSoft(), [](Shot& s, const QString& t) { s.audio = t; });
    addField(Col::talent, dash, Planning::ink(), [](Shot& s, const QString& t) { s.talent = t; });
    addField(Col::setup, dash, Planning::ink(), [](Shot& s, const QString& t) { s.setup = setupFrom(t); });
    fields_[Col::setup]->setToolTip(ShotListWords::setupHelp());
    // Capitals show as they are typed; a space at the end stays only while typing goes on.
    connect(fields_[Col::setup], &QLineEdit::textEdited, this,
            [this](const QString& text) { fields_[Col::setup]->showText(text.toUpper()); });
    // Leaving the field replaces the typed text with the stored setup: "a " shows as "A " during
    // typing and as "A" afterwards. Without a setup the field is emptied.
    connect(fields_[Col::setup], &QLineEdit::editingFinished, this,
            [this] { fields_[Col::setup]->showText(shot_.setup.value_or(QString())); });
}

// Makes the framing or the movement button, both with a menu of all values. The button's text is
// left blank here and set by follow, and the menu belongs to the button.
QToolButton* ShotRow::menuButton(bool framing) {
    auto* button = new QToolButton(cells_);
    button->setAutoRaise(true);
    // The button has no action of its own, so a press opens the menu straight away.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; } QToolButton::menu-indicator { image: none; width: 0; }"));
    auto* menu = new QMenu(button);
    if (framing) {
        for (Framing f : allFramings)
            menu->addAction(name(f), this, [this, f] { change([f](Shot& s) { s.framing = f; }); });
    } else {
        for (Movement m : allMovements)
            menu->addAction(name(m), this, [this, m] { change([m](Shot& s) { s.movement = m; }); });
    }
    button->setMenu(menu);
    ReturnPress::on(button);
    return button;
}

// Gives the setup its stored form: " b2 " becomes "B2", and spaces alone become no setup rather
// than an empty one. follow uses it too, to compare the field's text with the shot.
std::optional<QString> ShotRow::setupFrom(const QString& typed) {
    // Spaces of any script and tabs: a setup that looks blank is none.
    const QString kept = Text::trimmed(typed).toUpper();
    if (kept.isEmpty()) return std::nullopt;
    return kept;
}

// The way to the model for every edit but the tick. It leaves shot_ as it is; the new value
// reaches the row through follow.
void ShotRow::change(const std::function<void(Shot&)>& edit) {
    context_.model.shots().updateShot(shot_.id, context_.board, edit);
}

// Works out a row's height from the shot and width alone, without reading any cell. Its sum has to
// mirror the margins, gaps and widths set in build, or the description would wrap at another width
// than the one measured.
int ShotRow::heightFor(const Shot& shot, int width) {
    // The description takes what the fixed columns and the chip leave.
    int fixed = 2 * ShotColumns::kInset + int(ShotColumns::kCount - 1) * ShotColumns::kGap;
    for (int w : ShotColumns::kWidths) fixed += w;
    // Room for the chip is taken off whether or not the shot is a must-have.
    const int room = width - fixed - kAboutGap - MustChip::shownSize().width();
    const int well = int(std::ceil(ShotFrame::kRowWellWidth / ShotFrame::kShape));
    // The taller of frame and description decides: a well of 40 and a description of 60 would give
    // 60 + 14 = 74.
    return std::max(well, ShotDescription::heightFor(shot.summary, room)) + 2 * kRowPadding;
}

PlainField* ShotRow::field(ShotColumns::Position column) const { return fields_[column]; }

// Asked of the model each time, so the row holds no copy that could go stale. follow does not
// watch it, so a change of pick needs its own repaint.
bool ShotRow::picked() const { return context_.model.pickedShot() == shot_.id; }

void ShotRow::follow(const Shot& shot, bool zebra) {
    // An unchanged shot and stripe end here, which spares every cell a needless refresh.
    if (shownOnce_ && shot == shot_ && zebra == zebra_) return;
    // The row itself draws only the zebra, the pick and the drop markers; its cells draw themselves as they change.
    const bool redraw = !shownOnce_ || zebra != zebra_;
    // These members are overwritten only after redraw has been worked out from their old values.
    shownOnce_ = true;
    shot_ = shot;
    zebra_ = zebra;
    handle_->setShot(shot.id);
    tick_->setDone(shot.done);
    number_->setText(shot.number);
    frame_->setShot(shot);
    description_->showText(shot.summary);
    chip_->setOn(shot.mustHave);
    framing_->setText(name(shot.framing));
    movement_->setText(name(shot.movement));
    fields_[Col::angle]->showText(shot.angle);
    fields_[Col::lens]->showText(shot.lens);
    fields_[Col::fps]->showText(shot.fps);
    fields_[Col::length]->showText(shot.length);
    fields_[Col::audio]->showText(shot.audio);
    fields_[Col::talent]->showText(shot.talent);
    // A field being typed in keeps the space just typed at its end.
    PlainField* setup = fields_[Col::setup];
    // With "a " typed and "A" stored, the two match and the text stays. If the setup changes
    // elsewhere, say to "B", the field is overwritten even while it has the keyboard.
    if (!setup->hasFocus() || setupFrom(setup->text()) != shot.setup) setup->showText(shot.setup.value_or(QString()));
    if (shot.done && !dim_) {
        // A done shot's cells read at 55 %; the pick's edge and the drop marker stay whole.
        dim_ = new ShotDim(0.55, 2, [this] { return backdrop(); }, cells_);
        // A child made after its parent is on screen stays hidden until it is shown.
        dim_->show();
    } else if (!shot.done && dim_) {
        delete dim_;
        // Cleared so that the next done state makes a new cover and this one is not deleted twice.
        dim_ = nullptr;
    }
    if (redraw) update();
}

// Gives the row's background as one opaque colour for the dimming cover. The order of cases and
// the strengths, 0.1 for the pick and 0.55 for the stripe, must match paintEvent, or done cells
// would stand out from their row.
QColor ShotRow::backdrop() const {
    const auto over = [](QColor under, QColor top) {
        // Blends each channel by the top colour's alpha: 0 at alpha 0.1 over 1 gives 0.9.
        const double a = top.alphaF();
        return QColor::fromRgbF(float(top.redF() * a + under.redF() * (1 - a)), float(top.greenF() * a + under.greenF() * (1 - a)),
                                float(top.blueF() * a + under.blueF() * (1 - a)));
    };
    QColor under = Planning::surface().in(this);
    if (picked()) {
        QColor tint = Planning::systemBlue(palette());
        tint.setAlphaF(0.1f);
        return over(under, tint);
    }
    if (zebra_) {
        QColor well = Planning::well().in(this);
        well.setAlphaF(0.55f);
        return over(under, well);
    }
    return under;
}

void ShotRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor blue = Planning::systemBlue(palette());
    const QRectF area = rect();
    // The pick wins over the stripe, so a picked row shows the same tint whichever stripe it has.
    if (picked()) {
        QColor tint = blue;
        tint.setAlphaF(0.1f);
        p.fillRect(area, tint);
        p.setPen(QPen(blue, 2));
        p.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the line, so moving it in by 1 keeps the whole edge
        // inside the row.
        p.drawRect(area.adjusted(1, 1, -1, -1));
    } else if (zebra_) {
        QColor well = Planning::well().in(this);
        well.setAlphaF(0.55f);
        p.fillRect(area, well);
    }
    // The markers are painted last, so they lie over the pick's edge.
    if (context_.drops.shows(ShotDropTarget::before(shot_.id))) p.fillRect(QRectF(0, 0, width(), 2), blue);
    if (context_.drops.shows(ShotDropTarget::after(shot_.id))) p.fillRect(QRectF(0, height() - 2, width(), 2), blue);
}

void ShotRow::mousePressEvent(QMouseEvent* event) {
    // Other buttons take the default handling; only a left press picks the shot.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    context_.pick(shot_.id);
    event->accept();
}

void ShotRow::contextMenuEvent(QContextMenuEvent* event) {
    // The menu gets the shot as last followed, so its words agree with what the row shows.
    ShotMenu::popUp(context_.model, context_.board, shot_, this, event->globalPos());
    event->accept();
}

}  // namespace wendle
