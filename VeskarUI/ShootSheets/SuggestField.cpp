/*
 * Joins a line edit to a suggestion menu, with the subclass supplying the rows and the effect of a
 * pick. Edits, focus and keys change the open flag or the highlight, then refresh() asks rows()
 * again and redraws the menu from the answer. Clicks and Return both go through pickRow().
 */
#include "VeskarUI/ShootSheets/SuggestField.h"

#include "VeskarUI/Kit/Look.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

SuggestField::SuggestField(const QString& placeholder, bool opensOnFocus, bool open, QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)), edit_(new QLineEdit(this)), menu_(new SuggestionMenu(this)),
      opensOnFocus_(opensOnFocus), open_(open) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(4);
    edit_->setPlaceholderText(placeholder);
    edit_->setAccessibleName(placeholder);
    edit_->setFont(Look::font(12));
    edit_->installEventFilter(this);
    column_->addWidget(edit_);
    column_->addWidget(menu_);
    // rows() is pure virtual, so it can't be called from here. A field built open shows its menu
    // at the first refresh().
    menu_->hide();
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& t) {
        opened();
        emit textChanged(t);
    });
    connect(menu_, &SuggestionMenu::picked, this, &SuggestField::pickRow);
}

QString SuggestField::text() const { return edit_->text(); }

void SuggestField::setText(const QString& text) {
    // QLineEdit::setText moves the cursor to the end and drops the undo history, so text the
    // caller hands straight back is left alone.
    if (edit_->text() != text) edit_->setText(text);
    refresh();
}

void SuggestField::setPicked(const QString& text) {
    if (edit_->text() != text) {
        edit_->setText(text);
        emit textChanged(text);
    }
}

void SuggestField::opened() {
    open_ = true;
    highlight_ = 0;
    refresh();
}

void SuggestField::close() {
    open_ = false;
    refresh();
}

// The index is checked against fresh rows, which may be fewer than the menu drew. open_ stays as
// it is, so a pick() that should shut the menu has to call close().
void SuggestField::pickRow(int index) {
    if (index < 0 || index >= int(rows().size())) return;
    pick(index);
    refresh();
}

void SuggestField::refresh() {
    const std::vector<SuggestionMenu::Row> now = rows();
    const bool shown = open_ && !now.empty();
    if (shown) menu_->show(menuHeading(), now, highlight_);
    menu_->setVisible(shown);
    refreshBelow();
}

bool SuggestField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn && opensOnFocus_) {
        opened();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // With no rows this is 0, so the highlight stays at 0 and the check under Return turns it
    // down.
    const int last = std::max(0, int(rows().size()) - 1);
    switch (key->key()) {
    case Qt::Key_Down:
        highlight_ = std::min(highlight_ + 1, last);
        refresh();
        return true;
    case Qt::Key_Up:
        highlight_ = std::max(highlight_ - 1, 0);
        refresh();
        return true;
    case Qt::Key_Escape:
        // A closed menu leaves Escape to the sheet, so the keyboard can still cancel it.
        if (!open_) return false;
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (open_ && highlight_ >= 0 && highlight_ < int(rows().size())) {
            pickRow(highlight_);
            return true;
        }
        return false;
    default: return false;
    }
}
