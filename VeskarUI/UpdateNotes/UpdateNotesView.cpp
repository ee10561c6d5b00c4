/*
 * Builds the whole content once, in the constructor: a heading, then either the text of the fixes
 * note or one row per note, then the button. fixesOnly decides both the height and the body, so
 * the two agree. The notes are read during construction and not kept, so other notes need a new
 * view. The tile and the background take their colours from the palette at each paint.
 */
#include "VeskarUI/UpdateNotes/UpdateNotesView.h"

#include "VeskarUI/Intro/VeskarMark.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/ButtonKeys.h"
#include "VeskarUI/Kit/InkFollower.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SetupButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Only titles are limited; a note's detail wraps to as many lines as it needs.
constexpr int noteTitleLines = 2;

// The note's symbol, centred on a rounded tile.
class SymbolTile : public QWidget {
public:
    SymbolTile(const QString& symbol, QWidget* parent) : QWidget(parent), symbol_(symbol) {
        setObjectName(QStringLiteral("noteSymbol"));
        setProperty("symbol", symbol);
        setFixedSize(34, 34);
    }

protected:
    // Reading the palette here, not in the constructor, lets a change of theme show at the next
    // paint.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), 9, 9);
        p.fillPath(tile, Look::tileFill(palette()));
        const QPixmap icon = Look::tinted(symbol_, Look::ink(palette(), 1.0), 15, devicePixelRatioF());
        // Dividing by 2.0 keeps the half: (34 - 15) / 2.0 is 9.5, where whole numbers would give 9
        // and sit off centre. The source is the icon's full pixel rectangle, so an icon with more
        // pixels is scaled into the same 15 × 15 box.
        p.drawPixmap(QRectF((width() - 15) / 2.0, (height() - 15) / 2.0, 15, 15), icon, QRectF(icon.rect()));
    }

private:
    QString symbol_;
};

}  // namespace

// The fixes note beside any other note counts as an ordinary row. An empty list is not fixes only
// either: it gets the full height and "What's new" with no rows.
bool UpdateNotesView::fixesOnly(const std::vector<UpdateNote>& notes) {
    return notes.size() == 1 && notes.front() == UpdateNotes::fixes();
}

// Static, so the height can be asked for before a view exists.
int UpdateNotesView::heightFor(const std::vector<UpdateNote>& notes) { return fixesOnly(notes) ? 300 : fullSize.height(); }

UpdateNotesView::UpdateNotesView(const QString& version, const std::vector<UpdateNote>& notes,
                                 std::function<void()> close, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("updateNotes"));
    setFixedSize(fullSize.width(), heightFor(notes));
    const bool fixes = fixesOnly(notes);
    // The layout belongs to the view, and the widgets made below are its children, so Qt deletes
    // them with it.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(30, 30, 30, 30);
    column->setSpacing(20);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(14);
    heading->addWidget(new VeskarMark(52, this), 0, Qt::AlignVCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(3);
    QLabel* updated = plainLabel(QStringLiteral("UPDATED TO ") + version, Look::font(11, QFont::Bold), 1.0, this);
    updated->setObjectName(QStringLiteral("updatedTo"));
    // font() is read-only, so the spacing is set on a copy that is then given back to the label.
    QFont tracked = updated->font();
    tracked.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    updated->setFont(tracked);
    // The blue is passed as a function of the palette, not as a fixed colour.
    InkFollower::follow(updated, [](const QPalette& p) { return Look::accentBlue(p); });
    words->addWidget(updated);
    QLabel* title = plainLabel(fixes ? UpdateNotes::fixes().title : QStringLiteral("What's new"),
                               Look::font(22, QFont::Bold), 1.0, this);
    title->setObjectName(QStringLiteral("notesTitle"));
    title->setWordWrap(true);
    words->addWidget(title);
    heading->addLayout(words, 1);
    column->addLayout(heading);

    if (fixes) {
        QLabel* detail = plainLabel(UpdateNotes::fixes().detail, Look::font(13), Look::secondary, this);
        detail->setObjectName(QStringLiteral("fixesDetail"));
        detail->setWordWrap(true);
        column->addWidget(detail);
    } else {
        for (const UpdateNote& note : notes) column->addWidget(noteRow(note));
    }
    // Takes up the spare height, which keeps the notes at the top and the button at the bottom.
    column->addStretch(1);

    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    gotIt_ = new SetupButton(true, QStringLiteral("Got it"), this);
    gotIt_->setObjectName(QStringLiteral("gotIt"));
    gotIt_->setDefault(true);
    // Here close is the constructor's parameter, not QWidget::close. It is moved into the handler,
    // which keeps it for as long as the connection lasts; with an empty function the button does
    // nothing.
    connect(gotIt_, &SetupButton::clicked, this, [close = std::move(close)] {
        if (close) close();
    });
    foot->addWidget(gotIt_);
    column->addLayout(foot);
    new ButtonKeys(this);
}

// The row is a child of the view and owns its own parts; the caller only has to put it into a
// layout.
QWidget* UpdateNotesView::noteRow(const UpdateNote& note) {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("noteRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    // Aligned to the top, so the tile stays beside the title when the detail runs over several
    // lines.
    line->addWidget(new SymbolTile(note.symbol, row), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // A title longer than the row wraps; one longer than its lines ends in
    // "…", with the whole title as its tip.
    LineLimitedLabel* title = limitedLabel(noteTitleLines, Look::font(14, QFont::DemiBold), 1.0, row);
    title->setText(note.title);
    title->setObjectName(QStringLiteral("noteTitle"));
    QLabel* detail = plainLabel(note.detail, Look::font(13), Look::secondary, row);
    detail->setObjectName(QStringLiteral("noteDetail"));
    detail->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(detail);
    // The texts take what is left of the row: 420 less two margins of 30 is 360, less the tile's
    // 34 and the gap of 12 is 314.
    line->addLayout(texts, 1);
    return row;
}

void UpdateNotesView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
}
