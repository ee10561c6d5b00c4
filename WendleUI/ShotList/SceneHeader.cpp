/*
 * Builds the heading line of one scene and keeps it in step with the model. Typing goes out
 * through change(), which edits the scene in the model by its id. What the model holds comes in
 * through follow(), which compares it with the copy shown last and touches labels and fields only
 * on a difference. The header is a drop zone too, and the rule along its bottom edge doubles as
 * the drop marker. Callbacks read the index and the scene id when they run, so they serve
 * whichever scene follow() named last.
 */
#include "WendleUI/ShotList/SceneHeader.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "WendleCore/Production/ShootDays.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/ShotList/PlainField.h"
#include "WendleUI/ShotList/ShotDropZones.h"
#include "WendleUI/ShotList/ShotListWords.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"
#include "WendleUI/Small/WeekdayWarning.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

namespace wendle {

namespace {

constexpr int kHeaderTop = 26;
constexpr int kHeaderBottom = 8;
// Painted by paintEvent() in a strip the layout keeps free: the bottom margin is 8 + 2 = 10, so
// the contents never reach the rule.
constexpr int kHeaderRule = 2;
// The room left and right for the storyboard's drop bars.
constexpr int kHeaderSide = 8;

// A small symbol in the header's secondary ink.
QLabel* headerSymbol(const QString& symbol, QWidget* parent) {
    // The ink is handed over as a function of the palette, not as a finished colour, so it can be
    // worked out for the palette in use.
    return new SymbolLabel(symbol, [](const QPalette& p) { return Planning::inkSoft().in(p); }, 13, parent);
}

}  // namespace

SceneHeader::SceneHeader(ShotListContext& context, std::function<void(const QUuid&)> remove, QWidget* parent)
    : QWidget(parent), context_(context), remove_(std::move(remove)) {
    setObjectName(QStringLiteral("sceneHeader"));
    setFont(planningFont(12.5));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(14);
    row->setContentsMargins(kHeaderSide, kHeaderTop, kHeaderSide, kHeaderBottom + kHeaderRule);

    auto* name = new QHBoxLayout;
    name->setSpacing(4);
    number_ = new PlanningLabel(QString(), planningFont(15, QFont::Bold), Planning::ink(), this);
    name->addWidget(number_);
    title_ = new PlainField(ShotListWords::titlePlaceholder(), Planning::ink(), this);
    title_->setFont(planningFont(15, QFont::Bold));
    title_->fitWidth(80, 260);
    // QLineEdit sends textEdited for the user's own edits and not for setText(), which keeps text
    // set by the program from being written back as an edit.
    connect(title_, &QLineEdit::textEdited, this, [this](const QString& t) { change([t](ShotScene& s) { s.title = t; }); });
    name->addWidget(title_);
    row->addLayout(name);

    // Adds a symbol and its field as one pair. `field` refers to the member pointer and is filled
    // in here, while `write` is copied into the connection because it has to outlive this call.
    const auto place = [&](const QString& symbol, PlainField*& field, const QString& placeholder,
                           std::function<void(ShotScene&, const QString&)> write) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(4);
        pair->addWidget(headerSymbol(symbol, this));
        field = new PlainField(placeholder, Planning::ink(), this);
        field->fitWidth(70, 420);
        connect(field, &QLineEdit::textEdited, this,
                [this, write](const QString& t) { change([write, t](ShotScene& s) { write(s, t); }); });
        pair->addWidget(field);
        row->addLayout(pair);
    };
    place(QStringLiteral("mappin.and.ellipse"), location_, ShotListWords::location(),
          [](ShotScene& s, const QString& t) { s.location = t; });
    place(QStringLiteral("calendar"), day_, ShotListWords::dayPlaceholder(),
          [](ShotScene& s, const QString& t) { s.day = t; });

    warning_ = new PlanningLabel(QString(), WeekdayWarning::font(), appearanceColour(WeekdayWarning::colour(),
                                                                                    WeekdayWarning::colour()), this);
    warning_->setToolTip(WeekdayWarning::help());
    // Stays hidden until follow() finds a day whose weekday does not fit.
    warning_->hide();
    row->addWidget(warning_);
    row->addStretch(1);
    done_ = new PlanningLabel(QString(), Look::digitsFont(12.5), Planning::inkSoft(), this);
    row->addWidget(done_);

    menu_ = new QToolButton(this);
    menu_->setAutoRaise(true);
    menu_->setFixedWidth(24);
    menu_->setPopupMode(QToolButton::InstantPopup);
    menu_->setIcon(Look::icon(QStringLiteral("ellipsis")));
    menu_->setAccessibleName(ShotListWords::sceneMenu());
    // The button would otherwise draw its own menu arrow beside the ellipsis.
    menu_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    auto* menu = new QMenu(menu_);
    menu->addAction(ShotListWords::groupBySetup(), this,
                    [this] { context_.model.shots().groupBySetup(scene_.id, context_.board); });
    menu->addSeparator();
    menu->addAction(ShotListWords::removeScene(), this, [this] { remove_(scene_.id); })
        ->setObjectName(QStringLiteral("removeScene"));
    menu_->setMenu(menu);
    ReturnPress::on(menu_);
    row->addWidget(menu_);

    // The target is asked for afresh each time because index_ changes when scenes move. The flag
    // for stacked zones has no effect here, as a scene's start is the same target at every point
    // of the header.
    context.drops.attach(this, [this] { return ShotDropTarget::start(index_); }, true);
    // The marker may have come to this header or gone from it, so both cases repaint.
    connect(&context.drops, &ShotDropZones::moved, this, [this] { update(); });
}

QLabel* SceneHeader::numberLabel() const { return number_; }
QLabel* SceneHeader::doneLabel() const { return done_; }
QLabel* SceneHeader::warning() const { return warning_; }

// The place is handled apart from the contents: a scene that only moved gets a new number and
// margin, and its fields are left alone.
void SceneHeader::follow(const ShotScene& scene, int index, Date created) {
    if (index != index_) {
        index_ = index;
        number_->setText(ShotListWords::sceneNumber(index));
        auto* row = static_cast<QHBoxLayout*>(layout());
        // The first scene has nothing above it to keep clear of, so its top margin is 0 instead of
        // 26.
        row->setContentsMargins(kHeaderSide, index == 0 ? 0 : kHeaderTop, kHeaderSide, kHeaderBottom + kHeaderRule);
        update();
    }
    const auto done = std::size_t(std::count_if(scene.shots.begin(), scene.shots.end(), [](const Shot& s) { return s.done; }));
    // Typing in a shot changes none of this: the header stays as it is.
    if (created_ == created && scene.id == scene_.id && scene.title == scene_.title && scene.location == scene_.location &&
        scene.day == scene_.day && scene.shots.size() == shots_ && done == doneShots_)
        return;
    created_ = created;
    shots_ = scene.shots.size();
    doneShots_ = done;
    // Filled by position, so the order must match the members of ShotScene. The shot list stays
    // empty because the two counts above are all the comparison needs.
    scene_ = ShotScene{scene.id, scene.title, scene.location, scene.day, {}};
    title_->showText(scene.title);
    location_->showText(scene.location);
    day_->showText(scene.day);
    const std::optional<QString> mismatch = ShootDays::weekdayMismatch(scene.day, created);
    warning_->setText(mismatch ? WeekdayWarning(*mismatch).shown() : QString());
    warning_->setVisible(bool(mismatch));
    // A scene without shots shows no count at all, not a count of zero.
    done_->setText(scene.shots.empty() ? QString() : ShotListWords::doneOf(done, scene.shots.size()));
    done_->setVisible(!scene.shots.empty());
    update();
}

// scene_ is not changed here. It takes the new text when follow() brings it back, so it remains a
// record of what was last followed.
void SceneHeader::change(const std::function<void(ShotScene&)>& edit) {
    context_.model.shots().updateScene(scene_.id, context_.board, edit);
}

void SceneHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool marked = context_.drops.shows(ShotDropTarget::start(index_));
    // At a width of 600 the rule runs from x = 8 to 592, level with the contents, and fills the
    // lowest 2 points.
    p.fillRect(QRectF(kHeaderSide, height() - kHeaderRule, width() - 2 * kHeaderSide, kHeaderRule),
               marked ? Planning::systemBlue(palette()) : Planning::ink().in(this));
}

}  // namespace wendle
