/*
 * A popup frame around one text field: Return hands the text to the callback, and a click outside
 * just closes it.
 */
#include "WendleUI/Canvas/LineLabelEditor.h"

#include "WendleUI/Canvas/LineWords.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace wendle {

LineLabelEditor::LineLabelEditor(const QString& text, std::function<void(const QString&)> done, QWidget* parent)
    : QFrame(parent, Qt::Popup), field_(new QLineEdit(text, this)), done_(std::move(done)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    field_->setPlaceholderText(LineWords::labelPlaceholder());
    field_->setMinimumWidth(200);
    field_->setAccessibleName(LineWords::labelPlaceholder());
    layout->addWidget(field_);
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        // Callback and text are copied out first because close() gives the editor up for deletion;
        // after it, no member is read.
        const auto done = done_;
        const QString typed = field_->text();
        close();
        done(typed);
    });
    field_->setFocus(Qt::PopupFocusReason);
}

}  // namespace wendle
