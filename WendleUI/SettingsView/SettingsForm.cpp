/*
 * Builds the sections of the settings pages and paints the panel behind their rows. section()
 * stacks header, panel and note, and puts the rows in a QVBoxLayout on the panel;
 * FormPanel::paintEvent() reads that same layout to find where the lines between the rows go.
 */
#include "WendleUI/SettingsView/SettingsForm.h"

#include "WendleUI/Small/PlanningLabel.h"

#include <QPainter>
#include <QVBoxLayout>

namespace wendle {

FormPanel::FormPanel(QWidget* parent) : QWidget(parent) {}

void FormPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the 1-wide outline falls on whole pixels instead of blurring over two.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Planning::edge().in(this), 1));
    p.setBrush(Planning::surface().in(this));
    p.drawRoundedRect(r, 6, 6);
    // Hairlines between the rows.
    const auto* rows = qobject_cast<QVBoxLayout*>(layout());
    if (!rows) return;
    for (int i = 1; i < rows->count(); ++i) {
        const QWidget* row = rows->itemAt(i)->widget();
        if (!row || !row->isVisible()) continue;
        // A row with its top at 40 gets its line at 39.5, which fills pixel row 39, in the gap
        // above it.
        const double y = row->geometry().top() - 0.5;
        p.drawLine(QPointF(10, y), QPointF(width() - 10, y));
    }
}

namespace SettingsForm {

QVBoxLayout* column(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    return column;
}

QWidget* note(const QString& text, QWidget* parent) {
    auto* label = new PlanningLabel(text, planningFont(11), Planning::inkSoft(), parent);
    label->setWordWrap(true);
    return label;
}

QWidget* section(const QString& header, const std::vector<QWidget*>& rows, const QString& text, QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!header.isEmpty())
        column->addWidget(new PlanningLabel(header, planningFont(13, QFont::Bold), Planning::ink(), section));
    auto* panel = new FormPanel(section);
    auto* inside = new QVBoxLayout(panel);
    inside->setContentsMargins(8, 4, 8, 4);
    inside->setSpacing(2);
    for (QWidget* row : rows) {
        // The panel takes the row over, so callers may pass rows with no parent or with another
        // one.
        row->setParent(panel);
        inside->addWidget(row);
    }
    column->addWidget(panel);
    // The parameter isn't called note here, as that would hide this function.
    if (!text.isEmpty()) column->addWidget(note(text, section));
    return section;
}

}  // namespace SettingsForm
}  // namespace wendle
