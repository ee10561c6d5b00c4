/*
 * Stacks a settings row, an area switch and, when the first facts carry a note, a note line in one
 * column. The constructor finishes through setFacts, the path later updates take as well. Which
 * area the switch leads to and whether a note line exists are settled at construction; setFacts
 * refreshes the row's selection and the note's text and visibility.
 */
#include "WendleUI/Chrome/SidebarFooter.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Chrome/SidebarRow.h"
#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace wendle {

namespace {

// The note under the switch: a test-tube symbol and the text, 11 pt, secondary.
class NoteLine : public QWidget {
public:
    explicit NoteLine(QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 10, 4, 0);
        row->setSpacing(5);
        icon_ = new QLabel(this);
        row->addWidget(icon_);
        text_ = new QLabel(this);
        text_->setTextFormat(Qt::PlainText);
        text_->setFont(planningFont(11));
        row->addWidget(text_, 1);
        // sizePolicy() returns a copy, so the flag only takes hold once the policy is set back.
        QSizePolicy keep = sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        setSizePolicy(keep);
    }
    void setText(const QString& text) {
        text_->setText(text);
        setAccessibleName(text);
        // The constructor sets no pixmap, so the first setText is what gives the icon its picture.
        tint();
    }

protected:
    // The secondary ink of the appearance in force, also after the palette turns dark or light.
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        // tint() sets the palette of the child label, not of this widget, so it does not trigger
        // this branch again.
        if (event->type() == QEvent::PaletteChange) tint();
    }

private:
    void tint() {
        const QColor secondary = Look::ink(palette(), Look::secondary);
        QPalette p = text_->palette();
        p.setColor(QPalette::WindowText, secondary);
        text_->setPalette(p);
        icon_->setPixmap(Look::tinted(QStringLiteral("testtube.2"), secondary, 12, devicePixelRatioF()));
    }

    QLabel* icon_;
    QLabel* text_;
};

}  // namespace

SidebarFooter::SidebarFooter(Facts facts, std::function<void()> settings, std::function<void()> switchAction,
                             QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    settings_ = new SidebarRow({QStringLiteral("gearshape"), HomeWords::settings()}, std::move(settings), this);
    column->addWidget(settings_);
    column->addSpacing(8);
    switch_ = new AreaSwitch(facts.to, std::move(switchAction), this);
    column->addWidget(switch_);
    if (facts.note) {
        note_ = new NoteLine(this);
        column->addWidget(note_);
    }
    setFacts(facts);
}

QWidget* SidebarFooter::noteLine() const { return note_; }

void SidebarFooter::setFacts(const Facts& facts) {
    facts_ = facts;
    // Starts from the row's present facts so that its icon and title survive; only the selection
    // changes.
    SidebarRow::Facts row = settings_->facts();
    row.on = facts.settingsOn;
    settings_->setFacts(row);
    if (note_) {
        // The cast holds because the constructor stores nothing but a NoteLine here. Facts without
        // a note leave an existing line in place with empty text.
        static_cast<NoteLine*>(note_)->setText(facts.note.value_or(QString()));
        note_->setVisible(facts.showNote);
    }
}

}  // namespace wendle
