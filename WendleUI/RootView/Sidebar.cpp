/*
 * Builds a fixed-width column of navigation rows and keeps it in step with the model. A click on
 * one of the three list rows only sets the model's screen; the changed field comes back through
 * ModelFields::follow to apply(), which lights the row. The host's facts choose the foot once, in
 * buildFoot(), and the pointers left there tell apply() which foot to update. Model and host are
 * held by reference, so both must outlive the sidebar.
 */
#include "WendleUI/RootView/Sidebar.h"

#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/Chrome/SidebarFooter.h"
#include "WendleUI/Chrome/SidebarRow.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/Wordmark.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace wendle {

namespace {

using Kind = WendleModel::Screen::Kind;

// The square badge with the offload area's first letter, on the well colour.
class LetterBadge : public QWidget {
public:
    explicit LetterBadge(QWidget* parent) : QWidget(parent) { setFixedSize(30, 30); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Planning::well().in(this));
        p.setFont(planningFont(19, QFont::ExtraBold));
        p.setPen(Planning::ink().in(this));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("v"));
    }
};

// The offload area's card under a planning area running alone: it only announces.
class OffloadCard : public QWidget {
public:
    explicit OffloadCard(QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(10);
        row->addWidget(new LetterBadge(this));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(new PlanningLabel(QStringLiteral("Veskar"), planningFont(13, QFont::DemiBold), Planning::ink(), this));
        auto* line = new PlanningLabel(QStringLiteral("Cards and drives · joins in Stage 2"), planningFont(11),
                                       Planning::inkSoft(), this);
        // The sidebar is narrower than the line: it wraps rather than being cut.
        line->setWordWrap(true);
        texts->addWidget(line);
        row->addLayout(texts, 1);
        // The effect dims the card as a whole, its child labels and badge included, so their
        // colours need no dimmed versions.
        auto* dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(0.6);
        setGraphicsEffect(dim);
        setAccessibleName(QStringLiteral("Veskar: Cards and drives · joins in Stage 2"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        p.fillPath(path, Planning::surface().in(this));
        p.setPen(QPen(Planning::edge().in(this), 0.5));
        // Half the pen's width is taken off each side so the line falls inside the widget instead
        // of being clipped at its edge; the radius shrinks by the same 0.25, from 12 to 11.75.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 11.75, 11.75);
    }
};

SidebarRow::Facts row(const char* icon, const QString& title) { return {QString::fromLatin1(icon), title}; }

}  // namespace

Sidebar::Sidebar(WendleModel& model, const PlanningHost& host, QWidget* parent)
    : QWidget(parent), model_(model), host_(host) {
    setObjectName(QStringLiteral("planningSidebar"));
    column_ = new QVBoxLayout(this);
    // The panel is painted kMargin inside the widget, so the contents start 8 + 10 = 18 from the
    // widget's edge and 10 from the panel's.
    column_->setContentsMargins(kMargin + 10, kMargin + 10, kMargin + 10, kMargin + 10);
    column_->setSpacing(2);

    auto* mark = new Wordmark(21, Planning::systemGreen(palette()), this);
    column_->addSpacing(34);
    auto* markRow = new QHBoxLayout;
    markRow->setContentsMargins(8, 0, 8, 0);
    markRow->addWidget(mark);
    markRow->addStretch();
    column_->addLayout(markRow);
    column_->addSpacing(18);

    auto* heading = new PlanningLabel(HomeWords::projectsHeading(), planningFont(11, QFont::DemiBold), Planning::inkFaint(), this);
    heading->setContentsMargins(8, 6, 8, 2);
    column_->addWidget(heading);

    // The order is relied on elsewhere: projectsRow(), sharedRow() and layoutsRow() read rows_ by
    // index, and apply() matches counts and screens to the same indexes.
    const std::pair<SidebarRow::Facts, WendleModel::Screen::Kind> entries[] = {
        {row("square.grid.2x2", HomeWords::allProjects()), Kind::home},
        {row("paperplane", HomeWords::sharedWithClients()), Kind::shared},
        {row("rectangle.3.group", HomeWords::layouts()), Kind::layouts},
    };
    for (int i = 0; i < 3; ++i) {
        // Copied for each turn, as the row's action runs long after the loop has ended.
        const Kind kind = entries[i].second;
        rows_[i] = new SidebarRow(entries[i].first, [this, kind] { model_.setScreen({kind, {}}); }, this);
        column_->addWidget(rows_[i]);
    }
    // The stretch goes in before the foot and pushes it to the bottom of the panel.
    column_->addStretch(1);
    buildFoot();
    // Without a host width this is 236 + 2 * 8 = 252, the margins being part of the widget.
    setFixedWidth(panelWidth() + 2 * kMargin);
    // The rows count projects and shared boards and light the screen shown.
    ModelFields::follow(model_, this, {WendleModel::Field::boards, WendleModel::Field::screen}, [this] { apply(); });
    // The first fill does not wait for a change of the model. It needs the rows and settings_, so
    // it comes after buildFoot().
    apply();
}

// A fractional host width is cut to whole pixels: 240.9 gives 240.
int Sidebar::panelWidth() const { return host_.sidebarWidth ? int(*host_.sidebarWidth) : kWidth; }

// Used by the shared footer. A host with settings of its own opens them, and the model's screen
// then stays as it was.
void Sidebar::settingsClicked() {
    if (host_.openSettings) {
        host_.openSettings();
        return;
    }
    model_.setScreen({Kind::settings, {}});
}

void Sidebar::buildFoot() {
    // The way back to the offload area decides the foot: without openVeskar, footer_ stays null,
    // which apply() takes as running alone.
    if (host_.openVeskar) {
        SidebarFooter::Facts facts;
        facts.to = AreaSwitch::Area::veskar;
        facts.note = host_.note;
        footer_ = new SidebarFooter(facts, [this] { settingsClicked(); }, host_.openVeskar, this);
        settings_ = footer_->settingsRow();
        column_->addWidget(footer_);
        return;
    }
    auto* foot = new QWidget(this);
    auto* column = new QVBoxLayout(foot);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    settings_ = new SidebarRow(row("gearshape", HomeWords::settings()), [this] { model_.setScreen({Kind::settings, {}}); }, foot);
    column->addWidget(settings_);
    column->addSpacing(6);
    offloadCard_ = new OffloadCard(foot);
    column->addWidget(offloadCard_);
    column_->addWidget(foot);
}

void Sidebar::apply() {
    const Kind screen = model_.screen().kind;
    qint64 shared = 0;
    // Counts boards, not projects: of three boards, one without a share, one with its share off
    // and one with it on, the sum is 1.
    for (const auto& b : model_.boards()) shared += b->share && b->share->isOn();
    const qint64 counts[] = {qint64(model_.projects().size()), shared};
    for (int i = 0; i < 3; ++i) {
        SidebarRow::Facts f = rows_[i]->facts();
        f.count = i < 2 ? std::optional<qint64>(counts[i]) : std::nullopt;
        // On a screen outside these three, such as settings, no list row is lit.
        f.on = screen == (i == 0 ? Kind::home : i == 1 ? Kind::shared : Kind::layouts);
        if (!(f == rows_[i]->facts())) rows_[i]->setFacts(f);
    }
    if (footer_) {
        // These facts start afresh rather than from the footer's present ones, so the area and the
        // note are given again along with the lit state.
        SidebarFooter::Facts facts;
        facts.settingsOn = screen == Kind::settings;
        facts.to = AreaSwitch::Area::veskar;
        facts.note = host_.note;
        footer_->setFacts(facts);
    } else {
        SidebarRow::Facts f = settings_->facts();
        f.on = screen == Kind::settings;
        settings_->setFacts(f);
    }
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    QPainterPath path;
    path.addRoundedRect(panel, 18, 18);
    QColor material = Planning::surface().in(this);
    material.setAlphaF(0.72);
    p.fillPath(path, material);
    p.setPen(QPen(Planning::rule().in(this), 0.5));
    // The outline is drawn after the fill and keeps its own colour; the 0.72 opacity applies to
    // the fill alone.
    p.drawRoundedRect(panel.adjusted(0.25, 0.25, -0.25, -0.25), 17.75, 17.75);
}

}  // namespace wendle
