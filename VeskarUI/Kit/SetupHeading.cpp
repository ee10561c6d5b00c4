/*
 * Stacks a title over an optional subtitle, both line-limited labels that live as long as the
 * heading. An absent subtitle is an empty, hidden label, so setTexts() can bring it in or take it
 * away without rebuilding the layout, and subtitle() reads the hidden flag to tell absent from
 * empty.
 */
#include "VeskarUI/Kit/SetupHeading.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"

#include <QLabel>
#include <QVBoxLayout>
#include <limits>

namespace {

constexpr int titleLines = 3;

LineLimitedLabel* headingLabel(const QString& text, int lines, const QFont& font, double opacity, QWidget* parent) {
    LineLimitedLabel* label = limitedLabel(lines, font, opacity, parent);
    label->setText(text);
    return label;
}

}  // namespace

SetupHeading::SetupHeading(const QString& title, const std::optional<QString>& subtitle, QWidget* parent)
    : SetupHeading(title, subtitle, Sizes{22, 14, 6}, parent) {}

// For subclasses that want other font sizes or spacing; the public constructor comes here too,
// with 22, 14 and 6.
SetupHeading::SetupHeading(const QString& title, const std::optional<QString>& subtitle, Sizes sizes,
                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("setupHeading"));
    title_ = headingLabel(title, titleLines, Look::font(sizes.title, QFont::Bold), 1.0, this);
    title_->setObjectName(QStringLiteral("headingTitle"));
    // No practical limit of lines: unlike the title, the subtitle isn't cut.
    subtitle_ = headingLabel(subtitle.value_or(QString()), std::numeric_limits<int>::max(), Look::font(sizes.subtitle),
                             Look::secondary, this);
    subtitle_->setObjectName(QStringLiteral("headingSubtitle"));
    // A hidden label also takes its spacing out of the column, so a heading without a subtitle
    // ends right under the title.
    subtitle_->setVisible(subtitle.has_value());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sizes.spacing);
    column->addWidget(title_);
    column->addWidget(subtitle_);
}

void SetupHeading::setTexts(const QString& title, const std::optional<QString>& subtitle) {
    if (title_->text() != title) title_->setText(title);
    if (subtitle_->text() != subtitle.value_or(QString())) subtitle_->setText(subtitle.value_or(QString()));
    subtitle_->setVisible(subtitle.has_value());
}

QString SetupHeading::title() const { return title_->text(); }

std::optional<QString> SetupHeading::subtitle() const {
    // The hidden flag, not visibility on screen, so the answer is right before the page is first
    // shown.
    if (subtitle_->isHidden()) return std::nullopt;
    return subtitle_->text();
}
