#include "WendleUI/Budget/BudgetRowItem.h"
#include "WendleUI/Small/CopyDrop.h"

#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleUI/Budget/BudgetItem.h"
#include "WendleUI/Budget/BudgetTextCell.h"
#include "WendleUI/Budget/BudgetWords.h"
#include "WendleUI/Budget/MoneyFieldItem.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/SteadyPicture.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <memory>

namespace wendle {

namespace {
constexpr double kCellInset = 6;
constexpr double kReceiptThumb = 26;

QFont budgetCellFont() { return planningFont(13.5); }

// The smallest box holding every inked pixel of a picture (empty when none
// is): a text's picture is copied at every frame of a pan, so it keeps only
// its ink, not the room its line leaves above and below.
QRect budgetRowInkBox(const QImage& picture) {
    int top = picture.height(), bottom = -1, left = picture.width(), right = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(line[x]) == 0) continue;
            top = std::min(top, y);
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

BudgetRowItem::BudgetRowItem(const BudgetLine& line, const Table& table, QGraphicsItem* parent)
    : QGraphicsItem(parent), line_(line), table_(table) {
    // Its block draws it with the other rows in view: the scene then passes
    // over the rows out of view without drawing each (a pan would otherwise
    // visit every row of a long table, and paint them all where nothing says
    // what is exposed, as when the view is rendered into a picture).
    setFlag(ItemHasNoContents);
    setAcceptDrops(!table.readOnly);
    layOutTexts();
    followHelp();
}

// Editors still here go with the row and tell it nothing.
BudgetRowItem::~BudgetRowItem() {
    for (QGraphicsItem* child : childItems()) {
        if (auto* field = dynamic_cast<MoneyFieldItem*>(child)) field->setEnded(nullptr);
        else if (auto* text = dynamic_cast<BudgetTextCell*>(child)) text->setEnded(nullptr);
    }
}

double BudgetRowItem::cellWidth(const Table& table, const BudgetColumn& column) {
    const auto found = table.widths.find(column.id);
    return found == table.widths.end() ? 80 : found->second;
}

QString BudgetRowItem::money(double value) const {
    return Budget::money(value, table_.currency, table_.cents, QLocale());
}

bool BudgetRowItem::show(const BudgetLine& line, const Table& table) {
    if (line == line_ && table == table_) return false;
    if (table.width != table_.width) prepareGeometryChange();
    line_ = line;
    table_ = table;
    setAcceptDrops(!table.readOnly);
    layOutTexts();
    followEditor();
    if (hasFocus() && receiptKeyColumn().isEmpty()) clearFocus();
    followHelp();
    redraw();
    return true;
}

void BudgetRowItem::layOutTexts() {
    const QFont font = budgetCellFont();
    const QFontMetricsF metrics(font);
    const double top = (kHeight - metrics.height()) / 2;
    drawn_.clear();
    receipt_ = receiptRect();
    for (const Cell& cell : cells()) {
        QString shown = shownText(*cell.column);
        // An empty item or group cell that takes typing says what goes in it.
        const bool hint = shown.isEmpty() && typedIn(*cell.column);
        if (hint) shown = BudgetWords::cellHint(cell.column->kind);
        const QString text = metrics.elidedText(shown, Qt::ElideRight, cell.rect.width());
        if (text.isEmpty()) continue;
        QTextLayout layout(text, font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid()) continue;
        const double width = line.naturalTextWidth();
        const QPointF at(BudgetColumn::isMoney(cell.column->kind) ? cell.rect.right() - width : cell.rect.left(), top);
        // The ink's reach: the line's box with a little room for what overhangs it.
        const QRectF bounds = QRectF(at, QSizeF(width, line.height())).adjusted(-2, -2, 2, 2);
        drawn_.push_back({cell.column->id, layout.glyphRuns(), at, bounds, {}, {}, hint});
    }
    pictured_ = 0;
}

// Each text at `scale` device pixels a point, on a clear picture starting at
// a whole device pixel, in the ink it is drawn in.
void BudgetRowItem::makePictures(double scale) {
    for (Drawn& d : drawn_) {
        const QColor pen = d.hint ? table_.look.faint() : table_.look.ink();
        const QPointF origin(std::floor(d.bounds.left() * scale) / scale, std::floor(d.bounds.top() * scale) / scale);
        const QSize size(int(std::ceil((d.bounds.right() - origin.x()) * scale)) + 1,
                         int(std::ceil((d.bounds.bottom() - origin.y()) * scale)) + 1);
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        picture.setDevicePixelRatio(scale);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen);
        for (const QGlyphRun& run : d.glyphs) p.drawGlyphRun(d.at - origin, run);
        p.end();
        // Whole device pixels off a whole device pixel: still copied as it is.
        const QRect ink = budgetRowInkBox(picture);
        d.picture = ink.isEmpty() ? QImage() : picture.copy(ink);
        d.picture.setDevicePixelRatio(scale);
        d.picturedAt = origin + QPointF(ink.topLeft()) / scale;
    }
    pictured_ = scale;
}

void BudgetRowItem::paintTexts(QPainter& p, bool rested) {
    const QTransform& to = p.deviceTransform();
    // Pictures only on the screen's raster and at an upright, even scale; paper gets the glyphs.
    const double scale = SteadyPicture::screenScale(p);
    if (scale > 0 && scale != pictured_ && (scale == lastScale_ || rested)) makePictures(scale);
    lastScale_ = scale;
    const bool pictures = scale > 0 && scale == pictured_;
    for (const Drawn& d : drawn_) {
        // The editor draws what is typed; an empty cell's hint stays under its caret.
        if (editor_ && d.column == editing_ && (!d.hint || !editor_->toPlainText().isEmpty())) continue;
        if (!pictures) {
            p.setPen(d.hint ? table_.look.faint() : table_.look.ink());
            for (const QGlyphRun& run : d.glyphs) p.drawGlyphRun(d.at, run);
            continue;
        }
        if (d.picture.isNull()) continue;  // nothing inked
        // At a whole device pixel, so the picture is copied as it is.
        const QPointF device = to.map(d.picturedAt);
        const QPointF at = d.picturedAt + QPointF(std::round(device.x()) - device.x(), std::round(device.y()) - device.y()) / scale;
        p.drawImage(at, d.picture);
    }
}

std::vector<BudgetRowItem::Cell> BudgetRowItem::cells() const {
    std::vector<Cell> out;
    double x = 0;
    for (const BudgetColumn& column : table_.columns) {
        const double width = cellWidth(table_, column);
        out.push_back({&column, QRectF(x + kCellInset, 0, std::max(0.0, width - 2 * kCellInset), kHeight)});
        x += width;
    }
    return out;
}

std::optional<BudgetRowItem::Cell> BudgetRowItem::cellAt(const QPointF& at) const {
    double x = 0;
    for (const Cell& cell : cells()) {
        x += cellWidth(table_, *cell.column);
        if (at.x() < x) return cell;
    }
    return std::nullopt;
}

bool BudgetRowItem::typedIn(const BudgetColumn& column) const {
    return !table_.readOnly && table_.budgets && column.kind != BudgetColumn::Kind::receipt;
}

QString BudgetRowItem::shownText(const BudgetColumn& column) const {
    if (column.kind == BudgetColumn::Kind::receipt) return {};
    if (!BudgetColumn::isMoney(column.kind)) return line_.value(column);
    const std::optional<double> value = column.kind == BudgetColumn::Kind::tax ? line_.tax : line_.amount;
    return value ? money(*value) : QString();
}

void BudgetRowItem::followHelp() {
    // A kept receipt's thumbnail has help ("See the receipt"), an editable line's paperclip its own;
    // cells typed in show the text cursor.
    const bool help = line_.receipt && table_.receipts;
    const bool typed = !table_.readOnly && table_.budgets;
    setAcceptHoverEvents(help || typed);
    if (!help && !toolTip().isEmpty()) setToolTip(QString());
    if (!typed && hasCursor()) unsetCursor();
}

// Entering or leaving draws nothing anew: only the help and the pointer follow.
void BudgetRowItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event) { hoverMoveEvent(event); }

void BudgetRowItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {}

void BudgetRowItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    // A kept receipt opens; an editable line's paperclip takes one.
    const bool overReceipt = receiptRect().contains(event->pos());
    QString help;
    if (overReceipt && line_.receipt && table_.receipts) help = BudgetWords::seeTheReceipt();
    else if (overReceipt && !line_.receipt && !table_.readOnly && table_.budgets) help = BudgetWords::addReceiptHelp();
    if (toolTip() != help) setToolTip(help);
    const std::optional<Cell> cell = cellAt(event->pos());
    const bool text = cell && typedIn(*cell->column);
    if (text && (!hasCursor() || cursor().shape() != Qt::IBeamCursor)) setCursor(Qt::IBeamCursor);
    else if (!text && hasCursor()) unsetCursor();
}

QRectF BudgetRowItem::boundingRect() const { return QRectF(0, 0, table_.width, kHeight); }

QRectF BudgetRowItem::receiptRect() const {
    double x = 0;
    for (const BudgetColumn& column : table_.columns) {
        const double width = cellWidth(table_, column);
        if (column.kind == BudgetColumn::Kind::receipt) return QRectF(x, 0, width, kHeight);
        x += width;
    }
    return {};
}

void BudgetRowItem::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget* widget) { draw(*p, widget, false); }

void BudgetRowItem::draw(QPainter& painter, QWidget* widget, bool rested) {
    QPainter* p = &painter;
    p->setRenderHint(QPainter::Antialiasing);
    if (dropOn_) {
        QColor tint = BudgetLook::accent();
        tint.setAlphaF(0.12f);
        p->fillRect(boundingRect(), tint);
    }
    paintTexts(*p, rested);
    if (const QRectF& receipt = receipt_; !receipt.isEmpty()) {
        const QRectF thumb(receipt.left() + kCellInset, (kHeight - kReceiptThumb) / 2, kReceiptThumb, kReceiptThumb);
        const qreal scale = widget ? widget->devicePixelRatioF() : 1.0;
        if (line_.receipt) {
            paintReceiptThumb(*p, thumb, scale);
        } else if (!table_.readOnly) {
            constexpr int kClip = 17;
            const QPixmap clip = BudgetLook::symbol(QStringLiteral("paperclip"), table_.look.faint(), kClip, scale);
            p->drawPixmap(QRectF(thumb.center().x() - kClip / 2.0, thumb.center().y() - kClip / 2.0, kClip, kClip), clip,
                          QRectF(QPointF(0, 0), QSizeF(clip.size())));
        }
    }
    if (hasFocus() && !receipt_.isEmpty()) BudgetLook::paintFocusRing(*p, receipt_.adjusted(2, 2, -2, -2));
    p->fillRect(QRectF(0, kHeight - 0.5, table_.width, 0.5), table_.look.hairline());
}

// A PDF receipt shows a document on the panel fill; a photo receipt its photo
// once a copy is kept, the photo symbol meanwhile; each inside a hairline square.
void BudgetRowItem::paintReceiptThumb(QPainter& p, const QRectF& thumb, qreal scale) {
    const bool pdf = line_.receiptIsPDF();
    drewPhoto_ = !pdf && paintReceiptPhoto(p, thumb, scale);
    if (!drewPhoto_) {
        if (pdf) p.fillRect(thumb, table_.look.well());
        const int size = pdf ? 15 : 17;
        const QPixmap symbol = BudgetLook::symbol(pdf ? QStringLiteral("doc.text") : QStringLiteral("photo"),
                                               pdf ? table_.look.secondary() : table_.look.faint(), size, scale);
        const QRectF at(thumb.center().x() - size / 2.0, thumb.center().y() - size / 2.0, size, size);
        p.drawPixmap(at, symbol, QRectF(QPointF(0, 0), QSizeF(symbol.size())));
    }
    p.setPen(QPen(table_.look.hairline(), 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(thumb);
}

// The photo's middle square, filling the thumbnail.
bool BudgetRowItem::paintReceiptPhoto(QPainter& p, const QRectF& thumb, qreal scale) const {
    if (!pictures_ || !line_.receipt) return false;
    const QImage image = pictures_(*line_.receipt, mapRectToScene(thumb), scale);
    if (image.isNull()) return false;
    const double side = std::min(image.width(), image.height());
    const QRectF middle((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(thumb, image, middle);
    p.restore();
    return true;
}

std::vector<BudgetRowItem::Entry> BudgetRowItem::menuEntries() const {
    if (table_.readOnly || !table_.budgets) return {};
    std::vector<Entry> entries{Entry::addBelow};
    if (line_.receipt) {
        entries.push_back(Entry::viewReceipt);
        entries.push_back(Entry::removeReceipt);
    }
    entries.push_back(Entry::deleteCost);
    return entries;
}

void BudgetRowItem::act(Entry entry) {
    if (table_.readOnly || !table_.budgets) return;
    actOn(entry, table_, line_.id);
}

void BudgetRowItem::actOn(Entry entry, const Table& table, const QUuid& line) {
    switch (entry) {
    case Entry::addBelow: table.budgets->addBudgetLine(table.section, line, table.board); break;
    case Entry::viewReceipt: table.budgets->viewReceipt(line, table.section, table.board); break;
    case Entry::removeReceipt: table.budgets->removeReceipt(line, table.section, table.board); break;
    case Entry::deleteCost: table.budgets->removeBudgetLine(line, table.section, table.board); break;
    }
}

// Its entries act on what the row showed when the menu opened: the row may go
// while a menu opened from the keyboard is still up.
QMenu* BudgetRowItem::makeMenu() const {
    if (table_.readOnly || !table_.budgets) return nullptr;
    auto* menu = new QMenu;
    for (Entry entry : menuEntries()) {
        if (entry == Entry::deleteCost) menu->addSeparator();
        const QString title = entry == Entry::addBelow        ? BudgetWords::addACostBelow()
                              : entry == Entry::viewReceipt   ? BudgetWords::viewReceipt()
                              : entry == Entry::removeReceipt ? BudgetWords::removeReceipt()
                                                              : BudgetWords::deleteThisCost();
        menu->addAction(title, [table = table_, line = line_.id, entry] { actOn(entry, table, line); });
    }
    return menu;
}

void BudgetRowItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(makeMenu());
    if (!menu) return event->ignore();
    menu->exec(event->screenPos());
    event->accept();
}

void BudgetRowItem::dragEnterEvent(QGraphicsSceneDragDropEvent* event) {
    const bool files = !table_.readOnly && table_.budgets && event->mimeData()->hasUrls() &&
                       !event->mimeData()->urls().isEmpty() && event->mimeData()->urls().front().isLocalFile();
    event->setAccepted(files);
    if (files) setFileOver(true);
}

void BudgetRowItem::dragLeaveEvent(QGraphicsSceneDragDropEvent*) { setFileOver(false); }

void BudgetRowItem::dropEvent(QGraphicsSceneDragDropEvent* event) {
    setFileOver(false);
    if (!event->mimeData()->hasUrls() || !acceptAsCopy(event) || !takeFiles(event->mimeData()->urls()))
        return event->ignore();
}

void BudgetRowItem::setFileOver(bool over) {
    if (over == dropOn_) return;
    dropOn_ = over;
    redraw();
}

bool BudgetRowItem::takeFiles(const QList<QUrl>& urls) {
    // Only the first file becomes the receipt.
    if (table_.readOnly || !table_.budgets || urls.isEmpty() || !urls.front().isLocalFile()) return false;
    table_.budgets->setReceipt(urls.front().toLocalFile(), line_.id, table_.section, table_.board);
    return true;
}

void BudgetRowItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (!receiptRect().contains(event->pos())) {
        const std::optional<Cell> cell = cellAt(event->pos());
        if (event->button() != Qt::LeftButton || !cell || !typedIn(*cell->column))
            return QGraphicsItem::mousePressEvent(event);
        event->accept();
        placeCursor(startEditing(cell->column->id), event->pos());
        return;
    }
    // The receipt cell is worked by the left button alone: the right one is
    // for the row's menu.
    if (event->button() != Qt::LeftButton || !workReceipt()) return QGraphicsItem::mousePressEvent(event);
    event->accept();
}

bool BudgetRowItem::workReceipt() {
    // A kept receipt opens in the viewer, also read-only.
    if (line_.receipt && table_.receipts) {
        table_.receipts->viewReceipt(line_.id, table_.section, table_.board);
        return true;
    }
    const auto* block = dynamic_cast<const BudgetItem*>(parentItem());
    if (table_.readOnly || !table_.budgets || line_.receipt || !block || !block->askForReceipt()) return false;
    // The row (its block too) may go while the chooser is up: the file goes to
    // what it showed, and the keyboard, if the cell had it, back to the cell.
    const Table table = table_;
    const QUuid line = line_.id;
    const bool hadKeys = hasFocus();
    const QPointer<QGraphicsScene> shownIn = scene();
    const AskForReceipt ask = block->askForReceipt();
    const QString file = ask();
    if (!file.isEmpty()) table.budgets->setReceipt(file, line, table.section, table.board);
    if (hadKeys && shownIn) giveReceiptKeysBack(*shownIn, table.section, line);
    return true;
}

void BudgetRowItem::giveReceiptKeysBack(QGraphicsScene& scene, const QUuid& section, const QUuid& line) {
    for (QGraphicsItem* item : scene.items()) {
        auto* row = dynamic_cast<BudgetRowItem*>(item);
        if (!row || row->section() != section || row->line().id != line) continue;
        // The chooser gone, its window may not give the keyboard back by itself.
        if (const QList<QGraphicsView*> views = scene.views(); !views.isEmpty()) {
            views.front()->activateWindow();
            views.front()->setFocus(Qt::OtherFocusReason);
        }
        row->typeInto(row->receiptKeyColumn());
        return;
    }
}

// ---- The cell typed in ----

QString BudgetRowItem::cellText(const QString& column) const {
    if (editor_ && column == editing_) return editor_->toPlainText();
    for (const BudgetColumn& c : table_.columns)
        if (c.id == column) return shownText(c);
    return {};
}

QGraphicsTextItem* BudgetRowItem::startEditing(const QString& column) {
    if (!editor_ || column != editing_) {
        const std::vector<Cell> all = cells();
        const auto cell = std::find_if(all.begin(), all.end(), [&](const Cell& c) { return c.column->id == column; });
        if (cell == all.end() || !typedIn(*cell->column)) return nullptr;
        if (editor_) endEditing(editor_);
        editing_ = column;
        editor_ = makeEditor(*cell);
        placeEditor(*editor_, *cell);
        editor_->installSceneEventFilter(this);
        redraw();
    }
    editor_->setFocus(Qt::MouseFocusReason);
    return editor_;
}

QGraphicsTextItem* BudgetRowItem::makeEditor(const Cell& cell) {
    BoardBudgets* budgets = table_.budgets;
    const QUuid lineID = line_.id, section = table_.section, board = table_.board;
    QGraphicsTextItem* made = nullptr;
    const auto ended = [this](QGraphicsTextItem* editor) { return [this, editor] { endEditing(editor); }; };
    if (BudgetColumn::isMoney(cell.column->kind)) {
        const bool tax = cell.column->kind == BudgetColumn::Kind::tax;
        auto* field = new MoneyFieldItem(tax ? line_.tax : line_.amount, nullptr,
                                         [=](std::optional<double> typed) {
                                             budgets->updateBudget(section, board, [&](Budget& b) {
                                                 for (BudgetLine& l : b.lines)
                                                     if (l.id == lineID) {
                                                         (tax ? l.tax : l.amount) = typed;
                                                         break;
                                                     }
                                             });
                                         },
                                         QString(), Qt::AlignRight, this);
        field->setEnded(ended(field));
        made = field;
    } else {
        auto* text = new BudgetTextCell(line_.value(*cell.column),
                                        [=, id = cell.column->id](const QString& typed) {
                                            budgets->updateBudget(section, board, [&](Budget& b) {
                                                for (BudgetLine& l : b.lines)
                                                    if (l.id == lineID) {
                                                        if (typed.isEmpty()) l.text.erase(id);
                                                        else l.text[id] = typed;
                                                        break;
                                                    }
                                            });
                                        },
                                        this);
        text->setEnded(ended(text));
        made = text;
    }
    return made;
}

// The editor in its cell with the line's value, as the row draws it.
void BudgetRowItem::placeEditor(QGraphicsTextItem& editor, const Cell& cell) {
    const QFont font = budgetCellFont();
    const double inner = cell.rect.width();
    if (auto* field = dynamic_cast<MoneyFieldItem*>(&editor)) {
        const std::optional<double> value = cell.column->kind == BudgetColumn::Kind::tax ? line_.tax : line_.amount;
        const MoneyEntry::Format format = [currency = table_.currency, cents = table_.cents](double v) {
            return Budget::money(v, currency, cents, QLocale());
        };
        field->follow(value, format, font, table_.look.ink(), inner);
    } else if (auto* text = dynamic_cast<BudgetTextCell*>(&editor)) {
        text->follow(line_.value(*cell.column), font, table_.look.ink(), inner);
    }
    editor.setPos(cell.rect.left(), (kHeight - QFontMetricsF(font).height()) / 2);
}

// The text cursor where a press landed, in the text the editor shows now.
void BudgetRowItem::placeCursor(QGraphicsTextItem* editor, const QPointF& at) {
    if (!editor) return;
    QPointF inside = editor->mapFromParent(at);
    inside.setY(std::clamp(inside.y(), 0.0, std::max(0.0, editor->boundingRect().height() - 1)));
    const int position = editor->document()->documentLayout()->hitTest(inside, Qt::FuzzyHit);
    if (position < 0) return;
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(position);
    editor->setTextCursor(cursor);
}

void BudgetRowItem::followEditor() {
    if (!editor_) return;
    const bool money = dynamic_cast<MoneyFieldItem*>(editor_) != nullptr;
    for (const Cell& cell : cells())
        if (cell.column->id == editing_ && typedIn(*cell.column) && BudgetColumn::isMoney(cell.column->kind) == money)
            return placeEditor(*editor_, cell);
    endEditing(editor_);
}

// The typing ended (or its column went): the row draws the cell again, and
// the next typing is a step of its own. The editor goes once the event that
// ended it is done with it.
void BudgetRowItem::endEditing(QGraphicsTextItem* editor) {
    if (!editor || editor != editor_) return;
    editor_ = nullptr;
    editing_.clear();
    editor->setVisible(false);
    editor->deleteLater();
    if (table_.budgets) table_.budgets->endTyping();
    redraw();
}

void BudgetRowItem::redraw(const QRectF& area) {
    if (QGraphicsItem* block = parentItem()) block->update(mapRectToParent(area.isNull() ? boundingRect() : area));
}

void BudgetRowItem::setPictures(Pictures pictures) {
    pictures_ = std::move(pictures);
    redrawPicture();
}

void BudgetRowItem::redrawPicture() {
    if (line_.receipt && !line_.receiptIsPDF()) redraw(receiptRect());
}

}  // namespace wendle
