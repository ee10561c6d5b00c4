/*
 * Turns a place, its levels and a project name into a row of small widgets, and builds the same
 * path as text alongside. The constructor first fills two parallel lists, widgets in parts and
 * text in words, then joins the words for screen readers and wraps each widget with its arrow for
 * the flow row. Nothing is updated later: a changed path needs a new ExamplePath.
 */
#include "VeskarUI/Setup/ExamplePath.h"

#include "Common/Text.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Pieces.h"
#include "VeskarUI/Kit/SetupFlowRow.h"
#include "VeskarUI/Kit/Slot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// A folder whose name is the same for every project: its name on a faint
// rounded fill, on one line. A name wider than the widest part (a folder
// named at length with no space in it) ends in "…", with the whole name as
// its tip, so the path stays inside its card.
class FixedPart : public LineLimitedLabel {
public:
    FixedPart(const QString& name, QWidget* parent) : LineLimitedLabel(1, parent) {
        setObjectName(QStringLiteral("fixedPart"));
        setText(name);
        setFont(Look::font(12, QFont::Medium));
        setContentsMargins(6, 1, 6, 1);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The text's width is capped, then the margins are added: a text 80 px wide gives 80 + 1 + 12
    // = 93 px, one of 500 px gives 320 + 12 = 332 px.
    QSize sizeHint() const override {
        const QMargins m = contentsMargins();
        const int text = QFontMetrics(font()).horizontalAdvance(Text::oneLine(this->text())) + 1;
        return {std::min(text, widestPart) + m.left() + m.right(), QFontMetrics(font()).lineSpacing() + m.top() + m.bottom()};
    }
    // Equal to sizeHint, so a narrow line cannot squeeze the part below its text.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 5, 5);
        p.fillPath(shape, Look::ink(palette(), 0.07));
        // The base class paints on the same widget next, and Qt allows one active painter per
        // widget, so this one ends first. The fill comes before the text or it would cover it.
        p.end();
        LineLimitedLabel::paintEvent(event);
    }

private:
    static constexpr int widestPart = 320;
};

}  // namespace

ExamplePath::ExamplePath(const QString& place, const std::vector<FolderTemplate::Level>& levels,
                         const QString& clientWord, const std::vector<NamePiece>& project, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("examplePath"));
    auto* flow = new SetupFlowRow(4, this);
    QStringList words;
    std::vector<QWidget*> parts;
    parts.push_back(new FixedPart(place, this));
    words << place;
    // Each case must add to both parts and words, or the spoken path would differ from the one
    // drawn.
    for (const FolderTemplate::Level& level : levels) {
        switch (level.kind) {
        case FolderTemplate::Level::Kind::year:
            parts.push_back(new Slot(QStringLiteral("Year"), 12, this));
            words << QStringLiteral("Year");
            break;
        case FolderTemplate::Level::Kind::client:
            parts.push_back(new Slot(clientWord + QStringLiteral(" name"), 12, this));
            words << clientWord + QStringLiteral(" name");
            break;
        case FolderTemplate::Level::Kind::fixed:
            parts.push_back(new FixedPart(level.name, this));
            words << level.name;
            break;
        }
    }
    parts.push_back(new Pieces(project, 12, QFont::Normal, this));
    QString name;
    // The pieces are joined with nothing between them, so any separator has to be a piece itself.
    for (const NamePiece& piece : project) name += piece.text;
    words << name;
    spoken_ = words.join(QStringLiteral(" \u203A "));
    setAccessibleName(spoken_);
    for (size_t i = 0; i < parts.size(); ++i) {
        auto* item = new QWidget(this);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        parts[i]->setParent(item);
        row->addWidget(parts[i]);
        // The arrow shares an item with the part before it, so a wrapped line never begins with an
        // arrow. The last part gets none: three parts make two arrows.
        if (i + 1 < parts.size()) row->addWidget(plainLabel(QStringLiteral("\u203A"), Look::font(12), Look::tertiary, item));
        flow->addWidget(item);
    }
}
