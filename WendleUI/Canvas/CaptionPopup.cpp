/*
 * Asks for one line of text in a popup and passes it to a callback on Return. The popup deletes
 * itself once closed, so it must be made with new and serves for one caption.
 */
#include "WendleUI/Canvas/CaptionPopup.h"

#include "WendleUI/Canvas/TileWords.h"
#include "WendleUI/Small/PopupPlace.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace wendle {

CaptionPopup::CaptionPopup(const QString& caption, std::function<void(const QString&)> done, QWidget* parent)
    : QFrame(parent, Qt::Popup), field_(new QLineEdit(caption, this)), done_(std::move(done)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    field_->setPlaceholderText(TileWords::caption());
    field_->setAccessibleName(TileWords::caption());
    field_->setFixedWidth(260);
    layout->addWidget(field_);
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        // The callback is taken out first, so a further Return finds none to run. close() only
        // schedules the deletion, so the field can still be read afterwards.
        const auto done = std::move(done_);
        done_ = nullptr;
        close();
        if (done) done(field_->text());
    });
}

void CaptionPopup::showBy(const QRect& picture) {
    // The size must be settled before the placement, which depends on it.
    adjustSize();
    move(PopupPlace::by(picture, size(), 1));
    show();
    field_->setFocus(Qt::PopupFocusReason);
    field_->selectAll();
}

}  // namespace wendle
