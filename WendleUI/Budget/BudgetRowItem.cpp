#include "WendleUI/Budget/BudgetRowItem.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleUI/Budget/BudgetTextCell.h"
#include "WendleUI/Budget/BudgetWords.h"
#include "WendleUI/Budget/MoneyFieldItem.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFileDialog>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace wendle {

namespace {
constexpr double kCellInset = 6;
constexpr double kReceiptThumb = 26;

QFont budgetCellFont() { return planningFont(13.5); }

}  // namespace

BudgetRowItem::BudgetRowItem(const BudgetLine& line, const Table& table, QGraphicsItem* parent)
    : QGraphicsItem(parent), line_(line), table_(table) {
    // A pan moves the drawing already made; a keystroke redraws one row.
    setCacheMode(DeviceCoordinateCache);
    setAcceptDrops(!table.readOnly);
    placeCells();
    followHelp();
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
    placeCells();
    followHelp();
    update();
    return true;
}

// The editors of an editable row, one per text and money column, kept by column id.
void BudgetRowItem::placeCells() {
    std::map<QString, BudgetTextCell*> texts;
    std::map<QString, MoneyFieldItem*> amounts;
    double x = 0;
    for (const BudgetColumn& column : table_.columns) {
        const double width = cellWidth(table_, column);
        const double inner = std::max(0.0, width - 2 * kCellInset);
        const QPointF at(x + kCellInset, (kHeight - QFontMetricsF(budgetCellFont()).height()) / 2);
        x += width;
        if (table_.readOnly || !table_.budgets || column.kind == BudgetColumn::Kind::receipt) continue;
        BoardBudgets* budgets = table_.budgets;
        const QUuid lineID = line_.id, section = table_.section, board = table_.board;
        if (BudgetColumn::isMoney(column.kind)) {
            const bool tax = column.kind == BudgetColumn::Kind::tax;
            const std::optional<double> value = tax ? line_.tax : line_.amount;
            MoneyFieldItem* cell = amounts_.contains(column.id) ? amounts_.at(column.id) : nullptr;
            amounts_.erase(column.id);
            const MoneyEntry::Format format = [currency = table_.currency, cents = table_.cents](double v) {
                return Budget::money(v, currency, cents, QLocale());
            };
            if (!cell)
                cell = new MoneyFieldItem(value, format,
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
            cell->follow(value, format, budgetCellFont(), table_.look.ink(), inner);
            cell->setPos(at);
            amounts[column.id] = cell;
            continue;
        }
        BudgetTextCell* cell = texts_.contains(column.id) ? texts_.at(column.id) : nullptr;
        texts_.erase(column.id);
        if (!cell)
            cell = new BudgetTextCell(line_.value(column),
                                      [=, id = column.id](const QString& typed) {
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
        cell->follow(line_.value(column), budgetCellFont(), table_.look.ink(), inner);
        cell->setPos(at);
        texts[column.id] = cell;
    }
    // Cells of columns no longer shown go.
    for (auto& [id, cell] : texts_) delete cell;
    for (auto& [id, cell] : amounts_) delete cell;
    texts_ = std::move(texts);
    amounts_ = std::move(amounts);
}

void BudgetRowItem::followHelp() {
    // Only a kept receipt's thumbnail has help: "See the receipt".
    const bool help = line_.receipt && table_.receipts;
    setAcceptHoverEvents(help);
    if (!help && !toolTip().isEmpty()) setToolTip(QString());
}

void BudgetRowItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    const QString help = line_.receipt && table_.receipts && receiptRect().contains(event->pos())
                             ? BudgetWords::seeTheReceipt()
                             : QString();
    if (toolTip() != help) setToolTip(help);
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

void BudgetRowItem::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget* widget) {
    p->setRenderHint(QPainter::Antialiasing);
    if (dropOn_) {
        QColor tint = BudgetLook::accent();
        tint.setAlphaF(0.12f);
        p->fillRect(boundingRect(), tint);
    }
    p->setFont(budgetCellFont());
    double x = 0;
    for (const BudgetColumn& column : table_.columns) {
        const double width = cellWidth(table_, column);
        const QRectF cell(x + kCellInset, 0, std::max(0.0, width - 2 * kCellInset), kHeight);
        x += width;
        if (column.kind == BudgetColumn::Kind::receipt) {
            const QRectF thumb(cell.left(), (kHeight - kReceiptThumb) / 2, kReceiptThumb, kReceiptThumb);
            if (line_.receipt) {
                paintReceiptThumb(*p, thumb, widget ? widget->devicePixelRatioF() : 1.0);
            } else if (!table_.readOnly) {
                // The paperclip: a rounded loop in the faint ink.
                QPainterPath clip;
                clip.addRoundedRect(QRectF(thumb.center().x() - 3.5, thumb.top() + 5, 7, 16), 3.5, 3.5);
                p->setPen(QPen(table_.look.faint(), 1.4));
                p->setBrush(Qt::NoBrush);
                p->drawPath(clip);
            }
            continue;
        }
        if (!table_.readOnly && table_.budgets) continue;  // the editors draw themselves
        const bool money = BudgetColumn::isMoney(column.kind);
        QString text = line_.value(column);
        if (money) {
            const std::optional<double> value = column.kind == BudgetColumn::Kind::tax ? line_.tax : line_.amount;
            text = value ? this->money(*value) : QString();
        }
        p->setPen(table_.look.ink());
        p->drawText(cell, int((money ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter),
                    QFontMetricsF(p->font()).elidedText(text, Qt::ElideRight, cell.width()));
    }
    p->fillRect(QRectF(0, kHeight - 0.5, table_.width, 0.5), table_.look.hairline());
}

// A PDF receipt shows a document on the panel fill, a photo receipt the photo
// symbol, each inside a hairline square.
void BudgetRowItem::paintReceiptThumb(QPainter& p, const QRectF& thumb, qreal scale) const {
    const bool pdf = line_.receiptIsPDF();
    if (pdf) p.fillRect(thumb, table_.look.well());
    const int size = pdf ? 15 : 17;
    const QPixmap symbol = Look::tinted(pdf ? QStringLiteral("doc.text") : QStringLiteral("photo"),
                                        pdf ? table_.look.secondary() : table_.look.faint(), size, scale);
    const QRectF at(thumb.center().x() - size / 2.0, thumb.center().y() - size / 2.0, size, size);
    p.drawPixmap(at, symbol, QRectF(QPointF(0, 0), QSizeF(symbol.size())));
    p.setPen(QPen(table_.look.hairline(), 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(thumb);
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
    switch (entry) {
    case Entry::addBelow: table_.budgets->addBudgetLine(table_.section, line_.id, table_.board); break;
    case Entry::viewReceipt: table_.budgets->viewReceipt(line_.id, table_.section, table_.board); break;
    case Entry::removeReceipt: table_.budgets->removeReceipt(line_.id, table_.section, table_.board); break;
    case Entry::deleteCost: table_.budgets->removeBudgetLine(line_.id, table_.section, table_.board); break;
    }
}

void BudgetRowItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) {
    if (table_.readOnly || !table_.budgets) return event->ignore();
    QMenu menu;
    for (Entry entry : menuEntries()) {
        if (entry == Entry::deleteCost) menu.addSeparator();
        const QString title = entry == Entry::addBelow        ? BudgetWords::addACostBelow()
                              : entry == Entry::viewReceipt   ? BudgetWords::viewReceipt()
                              : entry == Entry::removeReceipt ? BudgetWords::removeReceipt()
                                                              : BudgetWords::deleteThisCost();
        menu.addAction(title, [this, entry] { act(entry); });
    }
    menu.exec(event->screenPos());
    event->accept();
}

void BudgetRowItem::dragEnterEvent(QGraphicsSceneDragDropEvent* event) {
    const bool files = !table_.readOnly && table_.budgets && event->mimeData()->hasUrls() &&
                       !event->mimeData()->urls().isEmpty() && event->mimeData()->urls().front().isLocalFile();
    event->setAccepted(files);
    if (!files) return;
    dropOn_ = true;
    update();
}

void BudgetRowItem::dragLeaveEvent(QGraphicsSceneDragDropEvent*) {
    dropOn_ = false;
    update();
}

void BudgetRowItem::dropEvent(QGraphicsSceneDragDropEvent* event) {
    dropOn_ = false;
    update();
    if (table_.readOnly || !table_.budgets || !event->mimeData()->hasUrls()) return event->ignore();
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first file becomes the receipt.
    if (urls.isEmpty() || !urls.front().isLocalFile()) return event->ignore();
    table_.budgets->setReceipt(urls.front().toLocalFile(), line_.id, table_.section, table_.board);
    event->acceptProposedAction();
}

void BudgetRowItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (!receiptRect().contains(event->pos())) return QGraphicsItem::mousePressEvent(event);
    // A kept receipt opens in the viewer, also read-only.
    if (line_.receipt && table_.receipts) {
        event->accept();
        table_.receipts->viewReceipt(line_.id, table_.section, table_.board);
        return;
    }
    if (table_.readOnly || !table_.budgets || line_.receipt) return QGraphicsItem::mousePressEvent(event);
    event->accept();
    const QString file = QFileDialog::getOpenFileName(
        nullptr, BudgetWords::chooseReceipt(), QString(),
        QStringLiteral("Photos and PDFs (*.jpg *.jpeg *.png *.heic *.heif *.tif *.tiff *.webp *.gif *.bmp *.pdf)"));
    if (!file.isEmpty()) table_.budgets->setReceipt(file, line_.id, table_.section, table_.board);
}

}  // namespace wendle
