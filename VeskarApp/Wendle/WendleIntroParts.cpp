/*
 * Builds the shared intro pieces as plain widget trees: coloured title text, a header, feature
 * rows and a wrapping secondary line. Colours inside a title are written into its HTML, so the
 * header takes a function instead of a finished string, and its title label calls that function
 * again with itself whenever its palette changes. Text from callers is escaped before it joins
 * markup, while accessible names hold the words without tags. Each builder creates its widgets
 * under the given parent, which owns them.
 */
#include "VeskarApp/Wendle/WendleIntroParts.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkFollower.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// HexArgb keeps the alpha, so a translucent ink stays translucent: black at alpha 128 becomes
// #80000000. Both values go in through one arg call, so a "%1" inside the text is not replaced by
// mistake.
QString colouredSpan(const QString& text, const QColor& colour) {
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour.name(QColor::HexArgb), text.toHtmlEscaped());
}

QString secondaryOn(const QWidget& on, const QString& text) {
    return colouredSpan(text, Look::ink(on.palette(), Look::secondary));
}

// A title whose rich text names colours of the palette: written again when
// the palette changes (the desktop turning dark while it shows).
class PaletteTitle : public QLabel {
public:
    // The function is given this label itself, so the first text already uses the palette the
    // label has under its parent.
    PaletteTitle(WendleIntroParts::TitleText text, QWidget* parent)
        : QLabel(parent), text_(std::move(text)) {
        setTextFormat(Qt::RichText);
        setText(text_(*this));
    }

protected:
    // Only a palette change rewrites the text; setting the text leaves the palette alone, so this
    // does not call itself in a loop.
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::PaletteChange) setText(text_(*this));
    }

private:
    WendleIntroParts::TitleText text_;
};

}  // namespace

namespace WendleIntroParts {

// The colours are read from the palette of `on` at the moment of the call, so a string kept across
// a palette change holds the old ones. The leading words have no span and take the label's own
// text colour.
QString meetTitle(const QWidget& on) {
    return QStringLiteral("Meet Veskar ") + secondaryOn(on, QStringLiteral("wendle")) +
           colouredSpan(QStringLiteral("."), Look::systemBlue(on.palette()));
}

QString wendleMark(const QWidget& on) {
    return QStringLiteral("veskar ") + secondaryOn(on, QStringLiteral("wendle")) +
           colouredSpan(QStringLiteral("."), Look::systemBlue(on.palette()));
}

// The green does not depend on a palette; the unused parameter keeps the signature that TitleText
// needs.
QString veskarMark(const QWidget&) { return QStringLiteral("veskar") + colouredSpan(QStringLiteral("."), Look::statusGreen()); }

QWidget* header(const QString& eyebrow, const TitleText& title, const QString& subtitle, int spacing,
                QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("introHeader"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    QFont eyebrowFont = Look::font(11, QFont::Bold);
    eyebrowFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    QLabel* top = plainLabel(eyebrow, eyebrowFont, 1.0, box);
    top->setObjectName(QStringLiteral("eyebrow"));
    InkFollower::follow(top, [](const QPalette& palette) { return Look::systemBlue(palette); });
    column->addWidget(top);
    auto* titleLabel = new PaletteTitle(title, box);
    titleLabel->setObjectName(QStringLiteral("title"));
    titleLabel->setFont(Look::font(24, QFont::Bold));
    // The tags are stripped so that only the words are announced. Once is enough as long as a
    // title function changes nothing but colours between calls.
    titleLabel->setAccessibleName(QTextDocumentFragment::fromHtml(titleLabel->text()).toPlainText());
    column->addWidget(titleLabel);
    QLabel* below = secondaryLine(subtitle, 14, box);
    below->setObjectName(QStringLiteral("subtitle"));
    column->addWidget(below);
    return box;
}

QWidget* featureRow(const Feature& feature, double px, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("featureRow"));
    row->setProperty("symbol", feature.symbol);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    const QFont font = Look::font(px);
    // The symbol sits on the text's first line, as if on its baseline.
    const int lineHeight = QFontMetrics(font).height();
    auto* symbol = new SymbolLabel(feature.symbol, [](const QPalette& palette) { return Look::ink(palette); }, 13, row);
    symbol->setObjectName(QStringLiteral("featureSymbol"));
    // The box is exactly one text line high. With a line height of 16 it is 18 × 16, and the top
    // alignment below keeps the symbol beside the first line even when the text wraps to three.
    symbol->setFixedSize(18, lineHeight);
    symbol->setAlignment(Qt::AlignCenter);
    line->addWidget(symbol, 0, Qt::AlignTop);
    auto* text = new QLabel(row);
    text->setObjectName(QStringLiteral("featureText"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setFont(font);
    // Only the bold tags are markup here; an ampersand or angle bracket in the title or detail
    // shows as typed.
    text->setText(QStringLiteral("<b>") + feature.title.toHtmlEscaped() + QStringLiteral("</b> ") +
                  feature.detail.toHtmlEscaped());
    text->setAccessibleName(feature.title + u' ' + feature.detail);
    // The text takes all the width left by the symbol and the gap: in a row 436 wide, 436 - 18 -
    // 10 = 408.
    line->addWidget(text, 1);
    return row;
}

QWidget* featureRows(const std::vector<Feature>& features, double px, int spacing, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("featureRows"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    // Rows keep the order of the list; an empty list gives a box without rows.
    for (const Feature& feature : features) column->addWidget(featureRow(feature, px, box));
    return box;
}

QWidget* meetHeader(const QString& eyebrow, int spacing, QWidget* parent) {
    // The title is passed as a function, not as its result, so the header can ask for it again in
    // new colours.
    return header(eyebrow, &meetTitle, QStringLiteral("Plan the shoot before the cards go in."), spacing, parent);
}

// The two fixed rows come first and `last` is copied in as the third, so each caller chooses only
// how the list ends.
std::vector<Feature> meetFeatures(const Feature& last) {
    return {{QStringLiteral("rectangle.3.group"), QStringLiteral("Boards for clients."),
             QStringLiteral("Send one link; they view, comment and approve.")},
            {QStringLiteral("iphone"), QStringLiteral("Shot list for the crew."),
             QStringLiteral("Ticked off on their phones, even with no signal.")},
            last};
}

QLabel* secondaryLine(const QString& text, double px, QWidget* parent) {
    QLabel* label = plainLabel(text, Look::font(px), Look::secondary, parent);
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

}  // namespace WendleIntroParts
