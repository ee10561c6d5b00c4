// The faces of note, heading, image, video and document cards.
#include "WendleUI/Canvas/CardWords.h"
#include "WendleUI/Canvas/FaceBuilder.h"
#include "WendleUI/Canvas/KindFaces.h"
#include "WendleUI/Canvas/NoteText.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <cmath>

namespace wendle::TextFaces {

namespace {

const QString kTitle = QStringLiteral("title");
const QString kText = QStringLiteral("text");

// Rounds to the nearest second before splitting, so 59.6 gives "1:00" and never "0:60". Negative
// durations count as zero, and minutes carry no leading zero: 5 seconds is "0:05".
QString minutesSeconds(double seconds) {
    const long long whole = std::llround(std::max(seconds, 0.0));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// The plain face (see NoteText); a note's own card item puts the formatted text in its place.
CardFace note(const FreeCard& card, const FaceContext& context) {
    FaceBuilder face(card, context, kNotePadding, 0);
    const QString shown = NoteText::shown(card);
    if (!shown.isEmpty()) {
        face.text(shown, NoteText::font(), FaceRole::ink).field = kText;
    } else if (!context.readOnly) {
        // The prompt carries the same field key as real text would. An empty note on a read-only
        // board gets neither piece.
        face.text(CardWords::typeSomething(), NoteText::font(), FaceRole::placeholder).field = kText;
    }
    return face.finish(CardFace::Ground::surface);
}

CardFace heading(const FreeCard& card, const FaceContext& context) {
    FaceBuilder face(card, context, 4, 0, 0.0);
    face.field(kText, CardWords::heading(), planningFont(34, QFont::Black, -1.4), FaceRole::ink);
    return face.finish(CardFace::Ground::none);
}

CardFace image(const FreeCard& card, const FaceContext& context) {
    FaceBuilder face(card, context, 0, 6);
    // A card with no media still gets a well, at 4:3, with the prompt to drop a photo.
    face.well(card.media ? card.media->shownAspect() : 4.0 / 3.0, CardWords::dropAPhotoHere(), card.media,
              false);
    // An empty caption takes up a line only while the card is being edited; otherwise the face
    // ends with the picture.
    if (context.editing || !card.title.isEmpty()) {
        // field can give back no piece, so the pointer is tested before the line is drawn in by 2
        // points at each side.
        if (FacePiece* line = face.field(kTitle, CardWords::addACaption(), planningFont(12), FaceRole::secondary))
            line->rect.adjust(2, 0, -2, 0);
    }
    return face.finish(CardFace::Ground::none);
}

// The frame is a box as wide as the card, its height following from the aspect: 320 wide at 16:9
// gives 180. Everything else is overlaid at places worked out from that frame, so a change to its
// size moves the symbol, the label and the buttons with it. Without a video the same frame, at
// 16:9, holds a muted notice instead.
CardFace video(const FreeCard& card, const FaceContext& context) {
    FaceBuilder face(card, context, 0, 0);
    const double aspect = card.video ? card.video->shownAspect() : 16.0 / 9.0;
    FacePiece box;
    box.kind = FacePiece::Kind::box;
    box.role = card.video ? FaceRole::own : FaceRole::muted;
    box.own = QColor(0x1C, 0x1C, 0x1E);
    box.rect = QRectF(0, 0, card.width, card.width / aspect);
    face.place(box);
    const QRectF frame = box.rect;
    if (card.video) {
        // The film's frame until the player draws it.
        FacePiece film;
        film.kind = FacePiece::Kind::symbol;
        film.text = QStringLiteral("film");
        film.role = FaceRole::own;
        film.own = QColor(255, 255, 255, 150);
        film.rect = QRectF(frame.center() - QPointF(16, 16), QSizeF(32, 32));
        face.overlay(film);
        FacePiece label;
        label.text = card.video->name + QStringLiteral(" · ") + minutesSeconds(card.video->duration);
        label.font = planningFont(11, QFont::Medium);
        label.role = FaceRole::own;
        label.own = Qt::white;
        label.maxLines = 1;
        // The label starts 24 above the frame's bottom and is 16 high, which leaves 8 below it,
        // and 10 at either side.
        label.rect = QRectF(10, frame.bottom() - 24, frame.width() - 20, 16);
        face.overlay(label);
        // Both actions need the card to be picked and the board to be editable.
        if (context.picked && !context.readOnly) {
            // The picked video's action at its top right corner: off the board, its file untouched.
            FacePiece remove = FaceBuilder::symbol(QStringLiteral("xmark"), FaceRole::ink,
                                                   QRectF(frame.right() - 6 - 24, frame.top() + 6, 24, 22),
                                                   QStringLiteral("removeVideo"));
            remove.help = CardWords::removeVideoHelp();
            // The surface box shares the symbol's rectangle and is added first, so that it lies
            // beneath the symbol as its ground.
            face.overlay(FaceBuilder::box(FaceRole::surface, remove.rect));
            face.overlay(remove);
            // Beside it, the search for the video's best frames.
            FacePiece find;
            find.text = CardWords::findFrames();
            find.font = planningFont(11, QFont::Medium);
            find.maxLines = 1;
            find.align = Qt::AlignCenter;
            find.action = QStringLiteral("findFrames");
            find.help = CardWords::findFramesHelp();
            // The button is measured from its words, so a longer translation widens it; the 16
            // extra is 8 at each side of the centred text.
            const double findWidth = QFontMetricsF(find.font).horizontalAdvance(find.text) + 16;
            // Grows leftwards from the remove button. In a frame 320 wide that button starts at
            // 290, so this one ends at 288, and words 70 wide make it 86 wide, starting at 202.
            find.rect = QRectF(remove.rect.left() - 2 - findWidth, remove.rect.top(), findWidth, remove.rect.height());
            face.overlay(FaceBuilder::box(FaceRole::surface, find.rect));
            face.overlay(find);
        }
    } else {
        FacePiece film;
        film.kind = FacePiece::Kind::symbol;
        film.text = QStringLiteral("film");
        film.role = FaceRole::placeholder;
        const QFont small = planningFont(11);
        const double wordsWidth = QFontMetricsF(small).horizontalAdvance(CardWords::videoMissing());
        // Symbol, gap and words are centred as one group: words 82 wide make a group of 100, which
        // starts 50 left of the frame's centre. The words then begin 18 further on, past the
        // 14-point symbol and its gap of 4.
        const double left = frame.center().x() - (14 + 4 + wordsWidth) / 2;
        film.rect = QRectF(left, frame.center().y() - 7, 14, 14);
        face.overlay(film);
        FacePiece words;
        words.text = CardWords::videoMissing();
        words.font = small;
        words.role = FaceRole::placeholder;
        words.rect = QRectF(left + 18, frame.center().y() - 8, wordsWidth + 2, 16);
        face.overlay(words);
    }
    return face.finish(CardFace::Ground::none);
}

CardFace file(const FreeCard& card, const FaceContext& context) {
    FaceBuilder face(card, context, 12, 3);
    FacePiece symbol;
    symbol.kind = FacePiece::Kind::symbol;
    // Only the title's ending decides the symbol, in any case of letters: "Plan.PDF" gets the rich
    // one, while a title without the ending gets the plain one whatever the document holds.
    symbol.text = card.title.toLower().endsWith(QLatin1String(".pdf")) ? QStringLiteral("doc.richtext")
                                                                        : QStringLiteral("doc.text");
    symbol.role = FaceRole::blue;
    // The extra 3 centres the 24-point symbol across its 30-point box.
    symbol.rect = QRectF(12 + 3, 12, 24, 24);
    face.overlay(symbol);
    // The name and hint stand beside the 30-point symbol box, 10 apart.
    FaceBuilder column(card, context, 12, 3, 0.0);
    const double x = 12 + 30 + 10;
    // The text starts at 52 and stops 12 short of the card's edge, so a card 240 wide leaves 176.
    // The floor of 10 keeps the width positive for measuring on a very narrow card.
    const double width = std::max(card.width - x - 12, 10.0);
    const QFont nameFont = planningFont(13, QFont::DemiBold);
    const QString name = card.title.isEmpty() ? CardWords::document() : card.title;
    FacePiece title;
    title.text = name;
    title.font = nameFont;
    title.maxLines = 2;
    // The limit of 2 lines matches maxLines above; were they to differ, the space kept would no
    // longer fit the lines shown.
    title.rect = QRectF(x, 0, width, FaceBuilder::textHeight(name, nameFont, width, 2));
    face.place(title);
    FacePiece hint;
    hint.text = CardWords::readItInFull();
    hint.font = planningFont(11.5);
    hint.role = FaceRole::secondary;
    hint.rect = QRectF(x, 0, width, FaceBuilder::textHeight(hint.text, hint.font, width));
    face.place(hint);
    // Short text must not let the face end above the symbol's bottom edge at 36: with y at 30, 6
    // more are added.
    if (face.y() < 12 + 24) face.space(12 + 24 - face.y());
    return face.finish(CardFace::Ground::surface);
}

}  // namespace wendle::TextFaces
