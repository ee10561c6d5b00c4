// Presses on the budget blocks of budget sections, files dropped on their rows and the receipt chooser.
#include "WendleModel/WendleModel.h"
#include "WendleUI/Budget/BudgetItem.h"
#include "WendleUI/Budget/BudgetWords.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/SectionItem.h"

#include <QFileDialog>
#include <QMouseEvent>
#include <QUrl>

namespace wendle {

QString BoardCanvas::askForReceipt() {
    if (chooseReceipt_) return chooseReceipt_();
    return QFileDialog::getOpenFileName(window(), BudgetWords::chooseReceipt(), QString(), BudgetWords::receiptKinds());
}

bool BoardCanvas::pressBudget(QMouseEvent* event) {
    const QList<QGraphicsItem*> hit = items(event->position().toPoint());
    if (hit.isEmpty()) return false;
    bool inBlock = false;
    for (QGraphicsItem* item = hit.front(); item && !inBlock; item = item->parentItem())
        inBlock = dynamic_cast<BudgetItem*>(item) != nullptr;
    if (!inBlock) return false;
    // The block's item under the press takes it, or none does and the press
    // picks and drags the section as anywhere else on it.
    QGraphicsView::mousePressEvent(event);
    if (!scene_->mouseGrabberItem()) return false;
    event->accept();
    return true;
}

BudgetRowItem* BoardCanvas::budgetRowAt(QPoint viewportPoint) const {
    if (model_.isAway(board())) return nullptr;
    const QList<QGraphicsItem*> hit = items(viewportPoint);
    if (hit.isEmpty()) return nullptr;
    // The topmost thing answers: a row under a card takes nothing; a row's editor is the row's.
    for (QGraphicsItem* item = hit.front(); item; item = item->parentItem())
        if (auto* row = dynamic_cast<BudgetRowItem*>(item)) return row->acceptDrops() ? row : nullptr;
    return nullptr;
}

void BoardCanvas::targetBudgetRow(BudgetRowItem* row) {
    const std::pair<QUuid, QUuid> target = row ? std::pair(row->section(), row->line().id) : std::pair<QUuid, QUuid>();
    if (target == budgetRowTargeted_) return;
    // The row tinted before, if its section's block still has it.
    if (SectionItem* section = scene_->sectionItem(budgetRowTargeted_.first))
        for (QGraphicsItem* child : section->childItems())
            if (auto* block = dynamic_cast<BudgetItem*>(child))
                if (BudgetRowItem* old = block->rows().value(budgetRowTargeted_.second)) old->setFileOver(false);
    budgetRowTargeted_ = target;
    if (row) row->setFileOver(true);
}

bool BoardCanvas::dropOnBudgetRow(const QList<QUrl>& urls, QPoint viewportPoint) {
    BudgetRowItem* row = urls.isEmpty() ? nullptr : budgetRowAt(viewportPoint);
    return row && row->takeFiles(urls);
}

}  // namespace wendle
