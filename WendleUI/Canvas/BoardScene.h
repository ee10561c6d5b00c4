#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Board/Palette.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleUI/Canvas/CanvasLook.h"
#include "WendleUI/Canvas/CardActions.h"
#include "WendleUI/Canvas/CardFace.h"
#include "WendleModel/ActiveBox.h"
#include "WendleModel/Videos/VideoStills.h"

#include <QGraphicsScene>
#include <QHash>
#include <QUuid>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

class QGraphicsRectItem;

namespace wendle {

class BoardTitleItem;
class CardItem;
class CardPill;
class Covers;
class DragState;
class FieldEditor;
class HeroHintItem;
class CallSheets;
class HeroVideoBoxes;
class LineItem;
class LoopTiles;
class NoteEditing;
class PictureGhost;
class PictureSharpness;
class PictureTile;
class SectionItem;
class SectionWriting;
class ShotGrids;
class SnapGuides;
class WendleModel;

// The board in board points: one item per section, top-level card and line,
// the title, and the rubber band. It follows the model's board by difference:
// items of things that changed are updated, new things get items, gone things
// lose them, and nothing else is touched.
class BoardScene final : public QGraphicsScene {
    Q_OBJECT
public:
    BoardScene(WendleModel& model, QObject* parent = nullptr);
    ~BoardScene() override;

    void showBoard(const QUuid& board);
    const QUuid& board() const { return board_; }
    // Brings the items in line with the model's board and picks.
    void follow();
    // The window's appearance; a dark backdrop draws the content dark anyway.
    void setWindowDark(bool dark);

    const CardHeights& heights() const { return heights_; }
    QSizeF extent() const { return extent_; }
    // `content` and what the board draws past it: all of the title, whose
    // long name wraps upward above the board's top. The canvas fits this
    // rectangle of its extent; the sheets and paper, of their page.
    QRectF drawnBounds(const QRectF& content) const;
    const CanvasLook& look() const { return look_; }
    Palette::Grid grid() const { return grid_; }
    // The backdrop's fill; none: the page colour.
    const std::optional<QColor>& backdrop() const { return backdrop_; }

    // A top-level card's item, or a column's child's (an item of its column's item).
    CardItem* cardItem(const QUuid& id) const {
        CardItem* item = cards_.value(id);
        return item ? item : children_.value(id);
    }
    SectionItem* sectionItem(const QUuid& id) const { return sections_.value(id); }
    // The tile of a section picture, a child of its section's item.
    PictureTile* pictureTile(const QUuid& picture) const { return tiles_.value(picture); }
    // The loops of the tiles playing.
    LoopTiles& loopTiles() const { return *loops_; }
    // The drag in progress on this board, and the floating pictures drawn from it.
    DragState& dragState() const { return *drag_; }
    PictureGhost* ghost() const { return ghost_; }
    LineItem* lineItem(const QUuid& id) const { return lines_.value(id); }
    BoardTitleItem* titleItem() const { return title_; }
    // The tool pill over the picked card; hidden while nothing or a card being typed in is picked.
    CardPill* pill() const { return pill_; }
    // The editors of the edited card's fields, in the face's order (a note is written in its own editor).
    const std::vector<FieldEditor*>& editors() const { return editors_; }
    // The editor of a list row of the edited card takes the keyboard, its
    // caret at the end; false when the row has none.
    bool typeInRow(int row);
    // The edited card's fields placed over the card where it is drawn now (dragged, too).
    void placeEditors();
    // The note being written, if any.
    NoteEditing& notes() const { return *notes_; }
    // The words written on the sections.
    SectionWriting& writing() const { return *writing_; }
    // The hero-video boxes of the hero and cover sections.
    HeroVideoBoxes& heroBoxes() const { return *heroBoxes_; }
    CallSheets& callSheets() const { return *callSheets_; }
    // Whether a colour can be picked from the screen: picked swatches offer it.
    void setCanSample(bool can);
    // The pill's buttons for a card (none set: no pill).
    void setPillTools(std::function<std::vector<CardActions::Tool>(const FreeCard&)> tools);
    // What the budget blocks' paperclips ask for a receipt with (none set: they take none).
    void setAskForReceipt(std::function<QString()> ask) { askForReceipt_ = std::move(ask); }
    // The empty board's hint and hero-video card; hidden once the board holds a section or card.
    HeroHintItem* heroHint() const { return hint_; }
    // Sections by board order, then the top-level cards top to bottom, left to
    // right, each column's cards right after it.
    std::vector<QGraphicsItem*> readingOrder() const;

    void setMarquee(const std::optional<QRectF>& area, double zoom);
    // The guides of a card snapping into line while it is dragged.
    SnapGuides* guides() const { return guides_; }
    // The lines' ends again, after cards were drawn at a live size or carried.
    void followLinesLive();
    // Cards keep their faces in device pixels unless off (while the zoom moves,
    // when they draw their faces from pictures); on again, the faces drawn
    // from pictures are drawn sharp.
    void setCaching(bool on);
    // The faces a frame drew without their own pictures, drawn again.
    void redrawStandIns();
    // A view of the scene was shown or hidden: the videos decode only while one shows them.
    void followVideosSeen();
    // How many times the scene has read its board since it was made (for tests:
    // a change elsewhere reads nothing).
    int reads() const { return reads_; }

    // ---- Drawing for clients and paper ----
    // Printing on: every item draws as on paper: the whole stored picture
    // with its edits, a GIF's first frame, a video as black with its still
    // over it (these stills, by path), and nothing to hover, pick, size, edit
    // or guide. None: the screen's drawing again.
    void setPrinting(std::optional<VideoStills> stills);
    bool printing() const { return printing_.has_value(); }
    // The still of a video while printing (of the file it plays); none when there is none.
    std::optional<QImage> still(const HeroVideo& video) const;
    // Where printed pictures come from; none set: the model's whole pictures,
    // at most 300 dpi of their printed size.
    void setPrintedPictures(CardFaces::PictureSource source);
    // Follows this board value (a sheet's) read-only in place of the model's
    // board; none: the model's board again.
    void showSheet(std::shared_ptr<const Board> handle);
    // Pictures asked at the sharpness of this zoom, whatever the model's
    // camera (a view of its own); none: the model's camera decides.
    void setPictureZoom(std::optional<double> zoom);
    // The board the items show: the sheet's, else the model's.
    std::shared_ptr<const Board> shownBoard() const;
    // Nothing on the board takes an edit: it is away, a sheet or printed.
    bool readOnly() const;
    // Drawn as a client sees it (a sheet, or printed): nothing shows as picked.
    bool forClients() const { return sheet_ || printing_; }

    // ---- The shots sections' grids ----
    ShotGrids& shotGrids() const { return *shotGrids_; }
    // The pictures of the shot tiles, at the sharpness of their place.
    CardFaces::PictureSource shotPictures() const { return pictures(); }
    // Whether a picture's file was found to hold no picture that can be drawn.
    std::function<bool(const MediaItem& item)> lostPictures() const;
    // The stored pictures' copies the scene draws from, some still being made.
    const Covers& covers() const { return *covers_; }

signals:
    // The measured card heights, once per change, all at once.
    void heightsChanged();
    // The extent, or what is drawn past it.
    void extentChanged();
    // Backdrop, grid or look.
    void backdropChanged();

private:
    void followSections(const Board& board);
    // The pictures of the mosaic sections as tiles of their sections (BoardSceneTiles.cpp).
    void followTiles(const Board& board, const std::set<QUuid>& picked);
    // The items that draw a picture's loop: its tile and the free cards whose faces show it.
    std::vector<QGraphicsItem*> loopItems(const QUuid& picture) const;
    // The loops of pictures no tile or card shows any more go.
    void keepShownLoops();
    void makeGhost();
    void followCards(const Board& board, const std::set<QUuid>& picked);
    // A link card's face as it is shown: whether its preview is being fetched
    // and whether its picture was found lost,
    // and (on an editable board, the card not typed in) the preview asked for,
    // once the scene has done following (BoardSceneLinks.cpp).
    void linkContext(const FreeCard& card, FaceContext& context);
    void askPreview(const FreeCard& card, const FaceContext& context);
    // The link cards' spinners follow the fetches going on, and their picture
    // areas the pictures found lost or back.
    void followFetching();
    // The cards inside columns, laid out before their columns, which keep a
    // place for each (BoardSceneChildren.cpp); their heights by column.
    QHash<QUuid, CardHeights> followChildren(const Board& board, const FaceContext& base, const std::set<QUuid>& picked);
    void placeChildren();
    // The video cards' pictures, on the board and in columns, as the model has them now.
    void followCardVideos();
    // The pictures of card faces and section tiles, from the model's copies at
    // the sharpness the zoom and the picture's place ask for.
    CardFaces::PictureSource pictures() const;
    double pictureZoomFor(const PictureSharpness& sharpness, const QRectF& spot) const;
    // Redraws what shows a stored picture.
    void redrawPictures();
    void followLines(const Board& board, const std::set<QUuid>& picked);
    // The cards' laid-out heights, announced when they changed.
    void measureCards();
    void followBackdrop(const Board& board);
    void followExtent(const Board& board);
    // What the items show besides the board: picks, editing, settings.
    struct Followed {
        std::set<QUuid> marked;
        std::optional<QUuid> selection, editing, pickedSection, pickedShot;
        std::optional<ActiveBox> activeBox;
        bool showTalentSizes = false, canSample = false, readOnly = false;
        bool operator==(const Followed&) const = default;
    };
    Followed followedNow() const;
    // Only some free cards' values, the shot list or budgets of budget
    // sections changed since the items were last brought in line, with the
    // same picks and no section moved: shows those cards, the shots sections'
    // grids and those budgets anew. False, having touched nothing, when more
    // changed (BoardSceneEdits.cpp).
    bool followCardEdits(const std::shared_ptr<const Board>& handle, const Followed& now);
    // The budget block of a section's item, in line with the section.
    void followBudget(SectionItem& item, const BoardSection& section, const Board& board, const Rect& frame);
    // The boards the shown board's board cards show, as the model has them now.
    std::map<QUuid, std::shared_ptr<const Board>> linkedNow() const;
    void followPill(const Board& board);
    // A picture drawn on paper at `spot` (BoardScenePrinting.cpp).
    QImage printedPicture(const MediaItem& item, const QRectF& spot) const;
    // Every item drawn without a cache while printing, the sections cached again after.
    void followPaperCaching();
    void followEditors(const Board& board);
    void dropEditors();
    // Tab in a field of the edited card: the keyboard to its next (or previous) field.
    void tabToField(const FieldEditor& from, bool next);

    WendleModel& model_;
    QUuid board_;
    std::shared_ptr<const Board> shown_;
    std::map<QUuid, std::shared_ptr<const Board>> linked_;  // as last read
    int reads_ = 0;
    Followed followed_;
    bool windowDark_ = false;
    std::optional<double> pictureZoom_;
    bool caching_ = true;
    bool canSample_ = false;
    CanvasLook look_;
    Palette::Grid grid_ = Palette::Grid::dots;
    std::optional<QColor> backdrop_;
    QHash<QUuid, SectionItem*> sections_;
    QHash<QUuid, CardItem*> cards_;
    QHash<QUuid, CardItem*> children_;
    QHash<QUuid, LineItem*> lines_;
    QHash<QUuid, PictureTile*> tiles_;
    DragState* drag_;
    Covers* covers_;
    LoopTiles* loops_;
    PictureGhost* ghost_ = nullptr;
    BoardTitleItem* title_;
    HeroHintItem* hint_;
    QGraphicsRectItem* marquee_;
    SnapGuides* guides_;
    CardPill* pill_;
    std::vector<FieldEditor*> editors_;
    QUuid editedCard_;
    std::function<std::vector<CardActions::Tool>(const FreeCard&)> pillTools_;
    std::function<QString()> askForReceipt_;
    CardHeights heights_;
    QSizeF extent_;
    QRectF drawn_;  // drawnBounds of the extent, as last announced
    std::unique_ptr<NoteEditing> notes_;
    std::unique_ptr<SectionWriting> writing_;
    std::unique_ptr<HeroVideoBoxes> heroBoxes_;
    std::unique_ptr<ShotGrids> shotGrids_;
    std::unique_ptr<CallSheets> callSheets_;
    std::optional<VideoStills> printing_;
    std::shared_ptr<const Board> sheet_;
    CardFaces::PictureSource printedPictures_;
};

}  // namespace wendle
