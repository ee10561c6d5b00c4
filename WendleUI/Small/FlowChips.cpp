/*
 * Shows a list of items as chips and turns a click into a signal carrying that chip's value. Chips
 * are kept while values and titles match in order and are rebuilt otherwise; the selection is
 * applied last in both cases.
 */
#include "WendleUI/Small/FlowChips.h"

#include "WendleUI/Small/FlowChip.h"
#include "WendleUI/Small/WrapLayout.h"

namespace wendle {

FlowChips::FlowChips(QWidget* parent) : QWidget(parent) {
    new WrapLayout(kSpacing, this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FlowChips::setItems(const std::vector<Item>& items) {
    bool same = items.size() == chips_.size();
    for (std::size_t i = 0; same && i < items.size(); ++i)
        same = chips_[i]->value() == items[i].value && chips_[i]->text() == items[i].title;
    // Keeping the chips when only the selection changed lets the one just clicked hold on to the
    // keyboard focus.
    if (!same) {
        for (FlowChip* chip : chips_) delete chip;
        chips_.clear();
        for (const Item& item : items) {
            auto* chip = new FlowChip(item.title, item.value, this);
            connect(chip, &FlowChip::clicked, this, [this, value = item.value] { emit picked(value); });
            layout()->addWidget(chip);
            chips_.push_back(chip);
        }
    }
    // Both lists have the same length here, whether the chips were kept or rebuilt.
    for (std::size_t i = 0; i < items.size(); ++i) chips_[i]->setOn(items[i].selected);
}

FlowChip* FlowChips::chip(const QString& title) const {
    for (FlowChip* chip : chips_)
        if (chip->text() == title) return chip;
    return nullptr;
}

}  // namespace wendle
