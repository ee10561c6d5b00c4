/*
 * Shows or hides a red symbol and message as one row. The label holds the text and the widget's
 * own hidden flag tells whether there is an error, so setText() and text() must agree on both.
 */
#include "VeskarUI/Kit/SetupError.h"

#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/Look.h"

#include <QHBoxLayout>
#include <QLabel>

SetupError::SetupError(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("setupError"));
    auto* icon = new QLabel(this);
    icon->setPixmap(Look::tinted(QStringLiteral("exclamationmark.triangle.fill"), Look::statusRed(), 12,
                                 devicePixelRatioF()));
    text_ = inkLabel({}, Look::font(12), Look::statusRed(), this);
    text_->setObjectName(QStringLiteral("setupErrorText"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text_, 1);
    // Starts with no error: text() gives none until setText() is given one.
    hide();
}

void SetupError::setText(const std::optional<QString>& text) {
    if (text_->text() != text.value_or(QString())) {
        text_->setText(text.value_or(QString()));
        text_->setAccessibleName(text.value_or(QString()));
    }
    // Presence counts, not length: an empty string still shows the line with its symbol, and only
    // nullopt hides it.
    setVisible(text.has_value());
}

std::optional<QString> SetupError::text() const {
    // isHidden() is the widget's own flag; isVisible() would also be false while the page around
    // it isn't shown, and lose the error.
    if (isHidden()) return std::nullopt;
    return text_->text();
}
