/*
 * Lays out a card once: a rich-text sentence with a button beside it, and a row of chips below.
 * The sentence's two parts are kept as plain strings, so the markup can be written again from them
 * after a palette change, while text() stays free of tags. A click on the button only passes on as
 * the useThis signal.
 */
#include "VeskarUI/Setup/FoundLayoutBox.h"

#include "VeskarUI/Kit/ChipRow.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SmallButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QColor blue(const QPalette& palette, double alpha) {
    QColor c = Look::systemBlue(palette);
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

}  // namespace

// Fill and edge are given as functions of the palette, not as fixed colours: the same blue at 5 %
// opacity inside and 40 % at the edge.
FoundLayoutBox::FoundLayoutBox(const QString& lead, const QString& count,
                               const std::vector<FolderTemplate::Chip>& chips, QWidget* parent)
    : RoundBox(12, [](const QPalette& p) { return blue(p, 0.05); }, [](const QPalette& p) { return blue(p, 0.4); },
               parent),
      lead_(lead), count_(count), text_(lead + u' ' + count) {
    setObjectName(QStringLiteral("foundLayout"));
    says_ = new QLabel(this);
    says_->setObjectName(QStringLiteral("foundText"));
    says_->setTextFormat(Qt::RichText);
    says_->setWordWrap(true);
    says_->setFont(Look::font(12.5));
    showSays();
    // The label's own text is markup, so its accessible name is set to the plain sentence.
    says_->setAccessibleName(text_);
    says_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    use_ = new SmallButton(QStringLiteral("Use this"), true, this);
    use_->setObjectName(QStringLiteral("useThis"));
    connect(use_, &QAbstractButton::clicked, this, &FoundLayoutBox::useThis);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(says_, 1);
    top->addSpacing(4);
    top->addWidget(use_, 0, Qt::AlignVCenter);
    ChipRow::Chips pairs;
    for (const FolderTemplate::Chip& chip : chips) pairs.emplace_back(chip.text, chip.changes);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 11, 14, 11);
    column->setSpacing(8);
    column->addLayout(top);
    column->addWidget(new ChipRow(pairs, this));
}

QString FoundLayoutBox::text() const { return text_; }

// The count in the secondary ink of the appearance in force: the colour is
// written into the label's text, so it is written again when the palette changes.
void FoundLayoutBox::showSays() {
    // Both parts are escaped: the drive's name is shown as it is spelled.
    const QColor secondary = Look::ink(palette(), Look::secondary);
    // The three values go in with one arg() call, which does not scan inserted text again: a drive
    // named "A%2" keeps its "%2". HexArgb writes the ink's alpha too, which the default name
    // format drops.
    says_->setText(QStringLiteral("<span style=\"font-size:13.5px; font-weight:600;\">%1</span> "
                                  "<span style=\"color:%2;\">%3</span>")
                       .arg(lead_.toHtmlEscaped(), secondary.name(QColor::HexArgb), count_.toHtmlEscaped()));
}

void FoundLayoutBox::changeEvent(QEvent* event) {
    RoundBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) showSays();
}
