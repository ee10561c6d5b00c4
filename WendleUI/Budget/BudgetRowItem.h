#pragma once
#include "WendleCore/Production/Budget.h"
#include "WendleUI/Budget/BudgetLook.h"

#include <QGraphicsItem>
#include <QImage>
#include <QGlyphRun>
#include <QList>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QGraphicsTextItem;
class QMenu;

namespace wendle {

class BoardBudgets;

// One cost line of the budget table on the board, 34 high: its cells in the
// shown columns' widths, their texts drawn by the row itself (laid out once
// for each change). A pan draws each cell's text from a small picture of it
// made once for the screen's scale, not glyph by glyph; a picture of the
// whole row would cost more to blend, being mostly empty. Editable, a
// press on a text or money cell puts an editor in that cell alone while it is
// typed in, a file dropped on the row becomes its receipt and the row has its
// menu; read-only it shows plain text and takes nothing. A photo receipt's
// thumbnail is drawn from the scene's picture copies once one is kept.
class BudgetRowItem final : public QGraphicsItem {
public:
    static constexpr double kHeight = 34;
    // The picture of a receipt for a spot of the board (scene points) at this
    // pixel ratio; null while no copy is kept.
    using Pictures = std::function<QImage(const MediaItem& item, const QRectF& spot, double dpr)>;
    // The file the user chooses for a receipt; empty: cancelled.
    using AskForReceipt = std::function<QString()>;

    // What every row of one table shares.
    struct Table {
        std::vector<BudgetColumn> columns;
        std::map<QString, double> widths;
        QString currency;
        bool cents = false;
        bool readOnly = true;
        BudgetLook look;
        double width = 0;
        BoardBudgets* budgets = nullptr;  // none: nothing is changed
        BoardBudgets* receipts = nullptr;  // opens a line's receipt, also read-only; none: nothing opens
        QUuid section;
        QUuid board;
        bool operator==(const Table& o) const {
            return columns == o.columns && widths == o.widths && currency == o.currency && cents == o.cents &&
                   readOnly == o.readOnly && look == o.look && width == o.width && budgets == o.budgets &&
                   receipts == o.receipts && section == o.section && board == o.board;
        }
    };

    BudgetRowItem(const BudgetLine& line, const Table& table, QGraphicsItem* parent);
    ~BudgetRowItem() override;
    // False when nothing shown changed.
    bool show(const BudgetLine& line, const Table& table);
    const BudgetLine& line() const { return line_; }
    // The section whose table the row is in.
    const QUuid& section() const { return table_.section; }
    // The cell's width, 80 for a column the widths leave out.
    static double cellWidth(const Table& table, const BudgetColumn& column);
    bool dropOn() const { return dropOn_; }
    // Files from the window held over the row, or gone: its tint follows.
    void setFileOver(bool over);
    // Files dropped on the row from the window: the first becomes its
    // receipt; false where the row takes none.
    bool takeFiles(const QList<QUrl>& urls);
    // The row's menu, in order (a divider before deleting); none read-only.
    enum class Entry { addBelow, viewReceipt, removeReceipt, deleteCost };
    std::vector<Entry> menuEntries() const;
    void act(Entry entry);
    // The row's menu, made anew; none read-only.
    QMenu* makeMenu() const;

    // The text a cell shows: the editor's while it is typed in.
    QString cellText(const QString& column) const;
    // Puts the editor in a text or money cell and gives it the keyboard; none
    // read-only or for another column.
    QGraphicsTextItem* startEditing(const QString& column);
    // The editor of the cell being typed in; none while no cell is.
    QGraphicsTextItem* editor() const { return editor_; }
    // The columns whose cells Tab reaches, in order: those typed in, then the
    // receipt cell; none read-only.
    std::vector<QString> typedColumns() const;
    // The cell Tab reaches: the editor with the caret after its text; none for
    // the receipt cell, which then has the keyboard itself (Space or Return
    // works it as the left button does).
    QGraphicsTextItem* typeInto(const QString& column);
    // Whether the receipt cell has the keyboard.
    bool receiptHasKeys() const { return hasFocus(); }
    // Where a photo receipt's thumbnail comes from; none: the photo symbol.
    void setPictures(Pictures pictures);
    // Draws a photo receipt's thumbnail again (a copy of it came in).
    void redrawPicture();
    // Whether the last drawing showed the receipt's photo itself.
    bool drewPhoto() const { return drewPhoto_; }

    QRectF boundingRect() const override;
    // Drawn by its block (the row has no drawing of its own for the scene),
    // with the painter's origin at the row's.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // As its block draws it: `rested`, the block was drawn at this scale
    // before, so a row coming into view makes its texts' pictures at once.
    void draw(QPainter& p, QWidget* widget, bool rested);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    // Tab and Shift+Tab in the cell typed in.
    bool sceneEventFilter(QGraphicsItem* watched, QEvent* event) override;
    // The keys of the receipt cell, while it has the keyboard.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

public:
    // The receipt cell's place in the row; empty without a receipt column.
    QRectF receiptRect() const;

private:
    // A shown column with its cell's place in the row.
    struct Cell {
        const BudgetColumn* column = nullptr;
        QRectF rect;  // inside the cell's insets, the row's height
    };
    std::vector<Cell> cells() const;
    std::optional<Cell> cellAt(const QPointF& at) const;
    bool typedIn(const BudgetColumn& column) const;
    // The receipt column Tab reaches; empty where none does.
    QString receiptKeyColumn() const;
    // The receipt cell worked: a kept receipt opens, an editable line's
    // paperclip asks its block for a file; false where it does nothing.
    bool workReceipt();
    // The receipt cell of this line, if its row is still in the scene, has the keyboard again.
    static void giveReceiptKeysBack(QGraphicsScene& scene, const QUuid& section, const QUuid& line);
    // The editor follows the line, or goes when its column is no longer typed in.
    void followEditor();
    QGraphicsTextItem* makeEditor(const Cell& cell);
    void placeEditor(QGraphicsTextItem& editor, const Cell& cell);
    void placeCursor(QGraphicsTextItem* editor, const QPointF& at);
    void endEditing(QGraphicsTextItem* editor);
    // The typing moves to the next (or previous) cell typed in, on to the
    // line below (or above) past the row's end; false past the table's,
    // where the board's Tab order goes on.
    bool moveTyping(bool next);
    // The menu key in a cell: the row's menu under it.
    bool openMenuFromKeyboard();
    static void actOn(Entry entry, const Table& table, const QUuid& line);
    void followHelp();
    // Its block draws `area` of the row again (none: the whole row).
    void redraw(const QRectF& area = QRectF());
    // The cells' texts laid out once for each change, drawn as they are at every frame.
    void layOutTexts();
    QString money(double value) const;
    QString shownText(const BudgetColumn& column) const;
    void paintReceiptThumb(QPainter& p, const QRectF& thumb, qreal scale);
    bool paintReceiptPhoto(QPainter& p, const QRectF& thumb, qreal scale) const;

    struct Drawn {
        QString column;
        QList<QGlyphRun> glyphs;
        QPointF at;
        QRectF bounds;      // the glyphs' ink, in the row's points
        QImage picture;     // the text at `pictured_` device pixels a point
        QPointF picturedAt; // the picture's top left, in the row's points
        bool hint = false;  // an empty cell's hint, drawn faint
    };
    // The cells' texts: from their pictures while the scale stays, glyph by glyph otherwise.
    void paintTexts(QPainter& p, bool rested);
    void makePictures(double scale);

    BudgetLine line_;
    Table table_;
    std::vector<Drawn> drawn_;
    // The scale the texts' pictures were made at, and the last one drawn at
    // (the pictures are made once a scale is drawn twice: not while the zoom moves).
    double pictured_ = 0, lastScale_ = 0;
    QRectF receipt_;  // the receipt cell, as laid out
    bool dropOn_ = false;
    Pictures pictures_;
    bool drewPhoto_ = false;
    QString editing_;  // the column typed in
    QGraphicsTextItem* editor_ = nullptr;
};

}  // namespace wendle
