#include "VeskarUI/Kit/SetupFrame.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"

#include <QLabel>
#include <QVBoxLayout>

// A long drive's or folder's name gives way at the end of the one line, with
// the whole title as its tip, rather than the centred title running out of
// both sides of the window.
SetupFrame::SetupFrame(const QString& title, QSize size, QWidget* parent)
    : QWidget(parent), title_(limitedLabel(1, Look::font(12, QFont::Medium), Look::secondary, this)) {
    setObjectName(QStringLiteral("setupFrame"));
    title_->setText(title);
    title_->setContentsMargins(16, 0, 16, 0);
    setFixedSize(size);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    title_->setObjectName(QStringLiteral("setupFrameTitle"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setFixedHeight(38);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(title_);
    column->addWidget(divider(this));
    content_ = new QVBoxLayout;
    content_->setContentsMargins(32, 32, 32, 32);
    content_->setSpacing(16);
    column->addLayout(content_, 1);
}

void SetupFrame::setTitle(const QString& title) {
    if (title_->text() != title) title_->setText(title);
}

QString SetupFrame::title() const { return title_->text(); }
