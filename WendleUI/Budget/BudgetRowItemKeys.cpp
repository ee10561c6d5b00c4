// The keyboard in a cost line: Tab through the cells typed in and on to the
// receipt cell, the keys of that cell, and the line's menu from the keyboard.
#include "WendleUI/Budget/BudgetRowItem.h"

#include "WendleUI/Budget/BudgetItem.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMenu>
#include <QTextCursor>
#include <algorithm>

namespace wendle {

// The menu key (or Shift+F10) in a cell: the row's menu under the
// cell, the typing kept once it closes.
bool BudgetRowItem::openMenuFromKeyboard() {
    QGraphicsView* view = scene() && !scene()->views().isEmpty() ? scene()->views().front() : nullptr;
    QMenu* menu = view ? makeMenu() : nullptr;
    if (!menu) return false;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Under the cell: the editor's window onto its text, wherever the text has slid.
    const QRectF cell = editor_ ? editor_->mapToScene(editor_->shape()).boundingRect() : sceneBoundingRect();
    menu->popup(view->viewport()->mapToGlobal(view->mapFromScene(cell.bottomLeft())));
    return true;
}

std::vector<QString> BudgetRowItem::typedColumns() const {
    std::vector<QString> typed;
    for (const Cell& cell : cells())
        if (typedIn(*cell.column)) typed.push_back(cell.column->id);
    if (QString receipt = receiptKeyColumn(); !receipt.isEmpty()) typed.push_back(std::move(receipt));
    return typed;
}

QString BudgetRowItem::receiptKeyColumn() const {
    if (table_.readOnly || !table_.budgets) return {};
    for (const BudgetColumn& column : table_.columns)
        if (column.kind == BudgetColumn::Kind::receipt) return column.id;
    return {};
}

bool BudgetRowItem::sceneEventFilter(QGraphicsItem* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || watched != editor_) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool menuKey = key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && (key->modifiers() & Qt::ShiftModifier));
    if (menuKey) {
        if (!openMenuFromKeyboard()) return false;
        event->accept();
        return true;
    }
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // Never a tab character in the cell: the typing moves on, and past the
    // table's end the board's Tab order goes on from the row.
    if (moveTyping(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier))) event->accept();
    else event->ignore();
    return true;
}

bool BudgetRowItem::moveTyping(bool next) {
    const std::vector<QString> typed = typedColumns();
    const auto at = std::find(typed.begin(), typed.end(), hasFocus() ? receiptKeyColumn() : editing_);
    if (at == typed.end()) return false;
    BudgetRowItem* to = this;
    QString column;
    if (next ? at + 1 != typed.end() : at != typed.begin()) {
        column = *(next ? at + 1 : at - 1);
    } else {
        auto* block = dynamic_cast<BudgetItem*>(parentItem());
        to = block ? block->rowBeside(*this, next) : nullptr;
        const std::vector<QString> there = to ? to->typedColumns() : std::vector<QString>();
        if (there.empty()) return false;
        column = next ? there.front() : there.back();
    }
    to->typeInto(column);
    return true;
}

QGraphicsTextItem* BudgetRowItem::typeInto(const QString& column) {
    if (!column.isEmpty() && column == receiptKeyColumn()) {
        if (editor_) endEditing(editor_);
        // Focusable only while Tab has brought the keyboard here: a click on
        // the row gives it to no one.
        setFlag(ItemIsFocusable);
        setFocus(Qt::TabFocusReason);
        return nullptr;
    }
    // The caret after the text, as a money field puts it.
    QGraphicsTextItem* editor = startEditing(column);
    if (editor) {
        QTextCursor end = editor->textCursor();
        end.movePosition(QTextCursor::End);
        editor->setTextCursor(end);
    }
    return editor;
}

void BudgetRowItem::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (!hasFocus() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return event->ignore();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Past the table's end the board's Tab order goes on from the row.
        event->setAccepted(moveTyping(key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier)));
        return;
    }
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier)))
        return event->setAccepted(openMenuFromKeyboard());
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) return event->ignore();
    event->accept();
    if (!event->isAutoRepeat()) workReceipt();
}

void BudgetRowItem::focusInEvent(QFocusEvent*) { redraw(receipt_); }

// The keyboard moving on with Tab or a click leaves the cell unfocusable; the
// window giving it up (to the chooser, a menu) keeps it, so it comes back.
void BudgetRowItem::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
        setFlag(ItemIsFocusable, false);
    redraw(receipt_);
}

}  // namespace wendle
