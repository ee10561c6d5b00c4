#include "WendleUI/FormatStrip/FormatStrip.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleCore/Board/Palette.h"
#include "WendleModel/Formatting/BoardFormatting.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/ToolBar/BarRule.h"
#include "WendleUI/ToolBar/ToolButton.h"
#include "WendleUI/Colours/ColourPanel.h"
#include "WendleUI/Colours/ColourWords.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Colours/SwatchDot.h"
#include "WendleUI/FormatStrip/PopTile.h"
#include "WendleUI/FormatStrip/StripWords.h"
#include "WendleUI/FormatStrip/SwatchPicker.h"
#include "WendleUI/RichText/RichTextView.h"
#include "WendleUI/RichText/TextLooks.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QConicalGradient>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

using Size = RichText::Para::Size;

// The colour the words start from when they have none of their own.
const QString kUsualInk = QStringLiteral("#1D1D1F");

// The strip's text tools in order, with their edits.
struct TextTool {
    const char* symbol;
    RichEdit edit;
};
const std::vector<TextTool>& textTools() {
    static const std::vector<TextTool> table{
        {"bold", RichEdit::of(RichEdit::Kind::bold)},
        {"italic", RichEdit::of(RichEdit::Kind::italic)},
        {"underline", RichEdit::of(RichEdit::Kind::underline)},
        {"strikethrough", RichEdit::of(RichEdit::Kind::strike)},
        {"textformat.size.larger", RichEdit::sized(Size::title)},
        {"textformat.size", RichEdit::sized(Size::heading)},
        {"textformat", RichEdit::sized(Size::body)},
        {"textformat.size.smaller", RichEdit::sized(Size::small)},
        {"list.bullet", RichEdit::of(RichEdit::Kind::bullets)},
        {"list.number", RichEdit::of(RichEdit::Kind::numbers)},
        {"checklist", RichEdit::of(RichEdit::Kind::ticks)},
        {"text.aligncenter", RichEdit::of(RichEdit::Kind::centre)},
    };
    return table;
}

// Whether the looks at the typing point show a tool as on; lists never do.
bool isOn(const RichEdit& edit, const TextLooks& looks) {
    switch (edit.kind) {
    case RichEdit::Kind::bold: return looks.bold;
    case RichEdit::Kind::italic: return looks.italic;
    case RichEdit::Kind::underline: return looks.underline;
    case RichEdit::Kind::strike: return looks.strike;
    case RichEdit::Kind::size: return looks.size == edit.size;
    case RichEdit::Kind::centre: return looks.centred;
    default: return false;
    }
}

QColor colourOf(const QString& hex) {
    const Palette::Rgb rgb = Palette::rgb(hex).value_or(Palette::Rgb{1, 1, 1});
    return QColor::fromRgbF(float(rgb.r), float(rgb.g), float(rgb.b));
}

// The text broken into at most `most` lines of the width, the last one
// elided when the text runs on.
QStringList fitLines(const QString& text, const QFont& font, double width, int most) {
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < most; line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        if (lines.size() == most && line.textStart() + line.textLength() < text.size())
            lines.back() = QFontMetricsF(font).elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
    }
    layout.endLayout();
    return lines;
}

constexpr int kColumn = 64;

QFont headerFont() { return planningFont(9.5, QFont::DemiBold, 0.5); }
QFont faceFont() { return planningFont(10, QFont::Medium); }

// A section's small capitals header, on at most two centred lines; its
// accessible name is the whole text.
class SectionHeader final : public PlanningLabel {
public:
    SectionHeader(const QString& text, QWidget* parent) : PlanningLabel(QString(), headerFont(), Planning::inkFaint(), parent) {
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setFixedWidth(kColumn);
        setContentsMargins(0, 0, 0, 2);
        setWords(text);
    }
    void setWords(const QString& text) {
        if (text == accessibleName() && !this->text().isEmpty()) return;
        setAccessibleName(text);
        const QStringList lines = fitLines(text, font(), kColumn, 2);
        setText(lines.join(u'\n'));
        // A section's title is the user's: shown whole as written, never read as markup.
        setToolTip(lines.join(u' ') == text ? QString() : Look::plainTip(text));
        setFixedHeight(int(std::ceil(QFontMetricsF(font()).lineSpacing() * double(std::max<qsizetype>(1, lines.size())))) + 2);
    }
};

// The stripDivider between sections and groups of tools.
QWidget* stripDivider(QWidget* parent) { return new BarRule(36, parent); }

// The colour wheel button: a rainbow disc with the colour shown on its middle
// and a blue ring while there is one, its label below.
class WheelFace final : public QAbstractButton {
public:
    WheelFace(const QString& label, const QString& help, QWidget* parent)
        : QAbstractButton(parent), lines_(fitLines(label, faceFont(), kColumn, 2)) {
        setText(label);
        setToolTip(help);
        setAccessibleName(label);
        setFont(faceFont());
        // The wheel's 32-point box, 4 points, then the label's lines.
        setFixedSize(kColumn, kLabelTop + int(std::ceil(QFontMetricsF(font()).lineSpacing() * double(lines_.size()))));
        setCursor(Qt::PointingHandCursor);
    }
    void setShown(const std::optional<QString>& hex) {
        if (hex == shown_) return;
        shown_ = hex;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF middle(width() / 2.0, 16);
        const QRectF disc(middle.x() - 13, middle.y() - 13, 26, 26);
        QConicalGradient rainbow(middle, 0);
        const QColor stops[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, QColor(0x80, 0, 0x80), Qt::red};
        for (int i = 0; i < 7; ++i) rainbow.setColorAt(i / 6.0, stops[i]);
        p.setPen(Qt::NoPen);
        p.setBrush(rainbow);
        p.drawEllipse(disc);
        if (shown_) {
            p.setBrush(colourOf(*shown_));
            p.setPen(QPen(Qt::white, 1.5));
            p.drawEllipse(QRectF(middle.x() - 5.75, middle.y() - 5.75, 11.5, 11.5));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Planning::systemBlue(palette()), 2));
            p.drawEllipse(disc.adjusted(-3, -3, 3, 3));
        }
        if (hasFocus()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Planning::systemBlue(palette()), 1, Qt::DotLine));
            p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        }
        p.setFont(font());
        p.setPen(Planning::inkSoft().in(this));
        p.drawText(QRect(0, kLabelTop, width(), height() - kLabelTop), Qt::AlignHCenter | Qt::AlignTop, lines_.join(u'\n'));
    }

private:
    static constexpr int kLabelTop = 36;
    QStringList lines_;
    std::optional<QString> shown_;
};

// One fill of the grid: its dot in a 26-point box, ringed in blue when it is the fill.
class FillCell final : public QAbstractButton {
public:
    FillCell(const QString& name, std::optional<QString> hex, QWidget* parent)
        : QAbstractButton(parent), hex_(std::move(hex)) {
        setToolTip(name);
        setAccessibleName(name);
        setCheckable(true);
        setFixedSize(26, 26);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(QRectF(3, 3, 20, 20), swatchDot(hex_, 4.0), QRectF());
        if (isChecked() || hasFocus()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Planning::systemBlue(palette()), isChecked() ? 2 : 1, isChecked() ? Qt::SolidLine : Qt::DotLine));
            p.drawEllipse(QRectF(1, 1, 24, 24));
        }
    }
    // The ring shows the stored fill, never a click's own toggle.
    void nextCheckState() override {}

private:
    std::optional<QString> hex_;
};

}  // namespace

FormatStrip::FormatStrip(WendleModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("formatStrip"));
    // A tool reached with Tab takes its keys (Space presses it), never the
    // board; Escape there is "Done", as it is on the board.
    setProperty("keepsItsKeys", true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The tools scroll, without bars, wherever the window is too short for
    // them all; Tab scrolls the tool it reaches into sight.
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setFocusPolicy(Qt::NoFocus);  // a click on a tool leaves the keyboard with the text
    column->addWidget(scroll_);
    connect(&TextLooks::shared(), &TextLooks::changed, this, &FormatStrip::refresh);
}

FormatStrip::~FormatStrip() = default;

void FormatStrip::showFor(const StripTarget& target) {
    const QString previousKey = body_ ? target_.panelKey() : QString();
    target_ = target;
    const QString shape = QStringLiteral("%1/%2/%3").arg(target.typing).arg(target.allNotes()).arg(target.columnTitle());
    if (shape != shape_ || !body_) {
        shape_ = shape;
        build();
    }
    refresh();
    // Off screen the strip follows nothing: it looks again when it comes on screen.
    if (!previousKey.isEmpty() && previousKey != target_.panelKey() && isVisible() && wheelOpen()) reopenWheel();
}

QString FormatStrip::title() const { return title_ ? title_->accessibleName() : QString(); }

void FormatStrip::build() {
    // The old tools go on the next turn: one of them may be the button being clicked.
    if (body_) {
        scroll_->takeWidget();
        body_->hide();
        body_->deleteLater();
    }
    fills_.clear();
    fillKeys_.clear();
    tools_.clear();
    wordsWheel_ = nullptr;
    colours_ = highlight_ = nullptr;
    body_ = new QWidget(this);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 14, 0, 14);
    column->setSpacing(6);
    // Writing in a note puts its text tools first; otherwise the colours lead
    // and picked notes take the text tools after them.
    if (target_.typing && target_.allNotes()) {
        buildTextSection(*column);
        column->addWidget(stripDivider(body_), 0, Qt::AlignHCenter);
        buildColourColumn(*column);
    } else {
        buildColourColumn(*column);
        if (target_.allNotes()) {
            column->addWidget(stripDivider(body_), 0, Qt::AlignHCenter);
            buildTextSection(*column);
        }
    }
    column->addWidget(stripDivider(body_), 0, Qt::AlignHCenter);
    done_ = new ToolButton(QStringLiteral("checkmark"), StripWords::done(), QString(), QString(), body_);
    done_->setCheckable(true);
    done_->setChecked(true);
    connect(done_, &ToolButton::clicked, this, [this] { finish(); });
    column->addWidget(done_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // A click leaves the keyboard with the text being typed in; Tab still reaches every tool.
    for (QAbstractButton* button : body_->findChildren<QAbstractButton*>()) button->setFocusPolicy(Qt::TabFocus);
    scroll_->setWidget(body_);
    body_->setAutoFillBackground(false);
    body_->show();
}

void FormatStrip::buildColourColumn(QVBoxLayout& column) {
    title_ = new SectionHeader(target_.columnTitle(), body_);
    column.addWidget(title_, 0, Qt::AlignHCenter);
    fillWheel_ = new WheelFace(target_.typing ? StripWords::cardColour() : StripWords::anyColour(),
                               StripWords::fillWheelHelp(), body_);
    // The panel takes the keyboard when the wheel has it (a click leaves it with the text).
    connect(fillWheel_, &QAbstractButton::clicked, this, [this] {
        const ColourPanel::ByKeyboard keys(fillWheel_->hasFocus());
        openFillWheel();
    });
    column.addWidget(fillWheel_, 0, Qt::AlignHCenter);
    auto* gridBox = new QWidget(body_);
    auto* grid = new QGridLayout(gridBox);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    std::vector<SwatchPicker::Item> items{{ColourWords::white(), QStringLiteral("#FFFFFF"), std::nullopt}};
    for (const Palette::Swatch& swatch : Palette::fills()) items.push_back({swatch.name, swatch.hex, swatch.key});
    items.push_back({ColourWords::noCard(), std::nullopt, Palette::noCard});
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* cell = new FillCell(items[i].name, items[i].hex, gridBox);
        const std::optional<QString> key = items[i].key;
        connect(cell, &QAbstractButton::clicked, this, [this, key] { applyFill(key); });
        grid->addWidget(cell, int(i / 2), int(i % 2));
        fills_.push_back(cell);
        fillKeys_.push_back(key);
    }
    column.addWidget(gridBox, 0, Qt::AlignHCenter);
}

void FormatStrip::buildTextSection(QVBoxLayout& column) {
    column.addWidget(new SectionHeader(StripWords::text(), body_), 0, Qt::AlignHCenter);
    const std::vector<TextTool>& table = textTools();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i > 0 && i % 4 == 0) column.addWidget(stripDivider(body_), 0, Qt::AlignHCenter);
        auto* tool = new ToolButton(QString::fromLatin1(table[i].symbol), StripWords::toolName(int(i)), QString(),
                                    QString(), body_);
        tool->setCheckable(true);
        const RichEdit edit = table[i].edit;
        connect(tool, &ToolButton::clicked, this, [this, edit] {
            send(edit);
            refresh();
        });
        column.addWidget(tool, 0, Qt::AlignHCenter);
        tools_.push_back(tool);
    }
    column.addWidget(stripDivider(body_), 0, Qt::AlignHCenter);
    if (target_.typing) {
        wordsWheel_ = new WheelFace(StripWords::textColour(), StripWords::textColourHelp(), body_);
        connect(wordsWheel_, &QAbstractButton::clicked, this, [this] {
            const ColourPanel::ByKeyboard keys(wordsWheel_->hasFocus());
            openWordsWheel();
        });
        column.addWidget(wordsWheel_, 0, Qt::AlignHCenter);
    }
    const auto picker = [this](std::vector<SwatchPicker::Item> items, bool marks) {
        return [this, items, marks](std::function<void()> close, QWidget* parent) -> QWidget* {
            return new SwatchPicker(items, [this, close, marks](const std::optional<QString>& key) {
                send(marks ? RichEdit::mark(key) : RichEdit::colour(key));
                close();
            }, parent);
        };
    };
    std::vector<SwatchPicker::Item> words{{StripWords::usual(), kUsualInk, std::nullopt}};
    for (const Palette::Swatch& swatch : Palette::words()) words.push_back({swatch.name, swatch.hex, swatch.key});
    std::vector<SwatchPicker::Item> marks{{StripWords::none(), std::nullopt, std::nullopt}};
    for (const Palette::Swatch& swatch : Palette::marks()) marks.push_back({swatch.name, swatch.hex, swatch.key});
    colours_ = new PopTile(QStringLiteral("paintbrush.pointed"), StripWords::colours(target_.typing), picker(words, false), body_);
    highlight_ = new PopTile(QStringLiteral("highlighter"), StripWords::highlight(), picker(marks, true), body_);
    column.addWidget(colours_, 0, Qt::AlignHCenter);
    column.addWidget(highlight_, 0, Qt::AlignHCenter);
}

void FormatStrip::refresh() {
    if (!body_) return;
    const TextLooks& looks = TextLooks::shared();
    static_cast<SectionHeader*>(title_)->setWords(target_.columnTitle());
    const std::optional<QString> fill = target_.currentFill();
    for (std::size_t i = 0; i < fills_.size(); ++i) fills_[i]->setChecked(fill && *fill == fillKeys_[i].value_or(QString()));
    static_cast<WheelFace*>(fillWheel_)->setShown(fill && fill->startsWith(u'#') ? fill : std::nullopt);
    done_->setToolTip(target_.typing || target_.box ? StripWords::stopTypingHelp() : StripWords::backToToolsHelp());
    // Always on: the toggle of the click that pressed it is put back.
    done_->setChecked(true);
    const std::vector<TextTool>& table = textTools();
    for (std::size_t i = 0; i < tools_.size(); ++i) tools_[i]->setChecked(target_.typing && isOn(table[i].edit, looks));
    if (wordsWheel_) {
        const std::optional<Palette::Swatch> word = Palette::word(looks.colour);
        static_cast<WheelFace*>(wordsWheel_)->setShown(word ? std::optional<QString>(word->hex) : std::nullopt);
    }
    if (highlight_) highlight_->setLit(target_.typing && looks.mark.has_value());
}

void FormatStrip::send(const RichEdit& edit) {
    if (!target_.typing) {
        model_.formatting().formatCards(edit, target_.board);
        return;
    }
    if (RichTextView* view = RichTextView::current()) view->apply(edit);
}

FormatStrip* FormatStrip::withKeyboard() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* strip = qobject_cast<FormatStrip*>(w)) return strip->isVisible() ? strip : nullptr;
    return nullptr;
}

void FormatStrip::format(RichFormatCommand command) { send(editFor(command)); }

void FormatStrip::applyFill(const std::optional<QString>& key) {
    if (target_.box) model_.colours().setBoxFill(key, target_.box->section.id, target_.box->fillKey, target_.board);
    else model_.colours().setFill(key, target_.cardIDs(), target_.board);
}

void FormatStrip::openFillWheel() {
    std::optional<ActiveBox> box;
    if (target_.box) box = ActiveBox{target_.box->section.id, target_.box->fillKey, false};
    std::optional<QString> current = target_.currentFill();
    if (current && current->isEmpty()) current.reset();
    model_.colours().chooseFill(target_.cardIDs(), box, current, StripWords::panelTitle(target_.columnTitle()), target_.fillKey(),
                      target_.board);
}

void FormatStrip::openWordsWheel() {
    const std::optional<Palette::Swatch> word = Palette::word(TextLooks::shared().colour);
    ColourPanel::shared().open(ColourRequest{StripWords::textColour(), word ? word->hex : kUsualInk, target_.wordsKey(),
                                             [](const QString& hex) {
                                                 if (RichTextView* view = RichTextView::current()) view->paintColour(hex);
                                             }});
}

// The shared panel is a strip's wheel, still listening: this strip's, or
// another's that has since gone.
bool FormatStrip::wheelOpen() {
    ColourPanel& panel = ColourPanel::shared();
    return panel.listening() && panel.target() && panel.dialog()->isVisible();
}

// An open wheel follows the pick to the new cards, box or words.
void FormatStrip::reopenWheel() { target_.typing ? openWordsWheel() : openFillWheel(); }

void FormatStrip::finish() {
    if (target_.box) return model_.setActiveBox(std::nullopt);
    if (target_.typing) return model_.setEditing(std::nullopt);
    model_.setMarked({});
    model_.setSelection(std::nullopt);
}

void FormatStrip::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || event->modifiers() & ~Qt::KeypadModifier) return QWidget::keyPressEvent(event);
    event->accept();
    finish();
}

// Coming on screen, the strip takes over a wheel left open for something else.
void FormatStrip::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || !body_ || !wheelOpen()) return;
    if (*ColourPanel::shared().target() != target_.panelKey()) reopenWheel();
}

void FormatStrip::hideEvent(QHideEvent* event) {
    ColourPanel::close(target_.panelKey());
    ColourPanel::close(target_.fillKey());
    QWidget::hideEvent(event);
}

}  // namespace wendle
