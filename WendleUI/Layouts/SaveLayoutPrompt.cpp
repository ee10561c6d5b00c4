/*
 * Builds a name form whose two buttons settle the dialog: Cancel rejects it, while Save runs the
 * typed name through savedName, passes the result to the model with the board's id and then
 * accepts. The constructor takes the field's opening text as given; startName works out such a
 * text from a board's title. Return reaches Save because that is the default button, unless the
 * key is repeating.
 */
#include "WendleUI/Layouts/SaveLayoutPrompt.h"

#include "Common/Text.h"
#include "WendleUI/Layouts/LayoutWords.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wendle {

SaveLayoutPrompt::SaveLayoutPrompt(WendleModel& model, const QUuid& board, const QString& start, QWidget* parent)
    : QDialog(parent), model_(model), board_(board) {
    setObjectName(QStringLiteral("saveLayoutPrompt"));
    setWindowTitle(LayoutWords::saveAsLayout());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(10);
    // The dialog keeps to its layout's size hint and can't be resized by hand, so the message gets
    // a fixed width below to wrap at.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(new PlanningLabel(LayoutWords::saveAsLayout(), planningFont(13, QFont::Bold), Planning::ink(), this));
    auto* message = new PlanningLabel(LayoutWords::saveAsLayoutMessage(), planningFont(11), Planning::ink(), this);
    message->setWordWrap(true);
    message->setFixedWidth(300);
    column->addWidget(message);
    name_ = new QLineEdit(start, this);
    name_->setObjectName(QStringLiteral("layoutName"));
    name_->setPlaceholderText(LayoutWords::name());
    name_->setAccessibleName(LayoutWords::name());
    // With the whole start name selected, the first key typed replaces it.
    name_->selectAll();
    column->addWidget(name_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(LayoutWords::cancel(), this);
    cancel_->setAutoDefault(false);
    // Return on a focused Cancel cancels: left to the prompt, it would save.
    ReturnPress::on(cancel_);
    save_ = new QPushButton(LayoutWords::save(), this);
    save_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, &SaveLayoutPrompt::save);
}

// Only an empty title is replaced: one made of three spaces passes unchanged, and savedName turns
// it into the fallback on saving.
QString SaveLayoutPrompt::startName(const QString& title) { return title.isEmpty() ? LayoutWords::myLayout() : title; }

QString SaveLayoutPrompt::savedName(const QString& typed) {
    // Spaces (of any script) and tabs only: a line break stays part of the name.
    const QString name = Text::trimmed(typed);
    return name.isEmpty() ? LayoutWords::myLayout() : name;
}

// Other repeating keys, Escape included, still go to QDialog.
void SaveLayoutPrompt::keyPressEvent(QKeyEvent* event) {
    // Return still held from the menu item that opened the prompt repeats
    // into it: only a fresh press saves.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->isAutoRepeat()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SaveLayoutPrompt::save() {
    model_.layouts().saveLayout(board_, savedName(name_->text()));
    accept();
}

}  // namespace wendle
