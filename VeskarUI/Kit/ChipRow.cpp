/*
 * Builds the whole row in the constructor: a chip and the arrow after it share one item widget,
 * and the flow layout is given those items alone, so a line can break between items but not before
 * an arrow.
 */
#include "VeskarUI/Kit/ChipRow.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Chip.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SetupFlowRow.h"

#include <QHBoxLayout>
#include <QLabel>

ChipRow::ChipRow(const Chips& chips, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chipRow"));
    auto* flow = new SetupFlowRow(6, this);
    for (size_t i = 0; i < chips.size(); ++i) {
        auto* item = new QWidget(this);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new Chip(chips[i].first, chips[i].second, false, item));
        // The last chip gets no arrow: three chips give two.
        if (i + 1 < chips.size()) {
            QLabel* arrow = plainLabel(QStringLiteral("\u203A"), Look::font(12.5), Look::tertiary, item);
            arrow->setObjectName(QStringLiteral("chipArrow"));
            row->addWidget(arrow);
        }
        flow->addWidget(item);
    }
}
