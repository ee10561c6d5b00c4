/*
 * Copies one board's trash into ready-made rows and serves them as a list model. rowsNow() does
 * the reading, at construction and from refresh(), which resets the model only when the rows
 * differ. Two lighter updates go round the reset: a landed cover announces the picture role, and a
 * step of written_ announces the date role. data() words each date against the moment held in
 * written_, so the lines agree with one another.
 */
#include "WendleUI/Board/TrashList.h"

#include "WendleUI/Board/TrashWords.h"
#include "WendleUI/HomeView/Covers.h"
#include "WendleCore/RelativeDate.h"

#include <QGuiApplication>

namespace wendle {

namespace {

// Heading, image and shot share the plain square that an item without a card also gets.
QString symbolFor(const std::optional<FreeCard>& card) {
    if (!card) return QStringLiteral("square");
    switch (card->kind) {
    case FreeKind::note: return QStringLiteral("note.text");
    case FreeKind::video: return QStringLiteral("film");
    case FreeKind::link: return QStringLiteral("link");
    case FreeKind::column: return QStringLiteral("rectangle.split.3x1");
    case FreeKind::board: return QStringLiteral("rectangle.on.rectangle");
    case FreeKind::list: return QStringLiteral("checklist");
    case FreeKind::place: return QStringLiteral("mappin.and.ellipse");
    case FreeKind::talent: return QStringLiteral("person.crop.rectangle");
    case FreeKind::swatch: return QStringLiteral("eyedropper");
    case FreeKind::file: return QStringLiteral("doc");
    case FreeKind::heading:
    case FreeKind::image:
    case FreeKind::shot: return QStringLiteral("square");
    }
    return QStringLiteral("square");
}

// The item's own picture wins, then the card's media, then the shot's frame; with none of them the
// row falls back to its symbol.
std::optional<MediaItem> pictureOf(const TrashItem& item) {
    if (item.picture) return item.picture;
    if (item.card && item.card->media) return item.card->media;
    if (item.shot && item.shot->frame) return item.shot->frame;
    return std::nullopt;
}

}  // namespace

// rowsNow() runs inside the initialiser list and reads model_ and board_, so both must stay
// declared before rows_.
TrashList::TrashList(WendleModel& model, const QUuid& board, QObject* parent)
    : QAbstractListModel(parent), model_(model), board_(board), covers_(new Covers(model, this)), rows_(rowsNow()),
      written_(model.clock()) {
    wakeAtTheNextStep();
    connect(&model_, &WendleModel::changed, this, [this](WendleModel::Field field) {
        if (field == WendleModel::Field::boards) refresh();
    });
    connect(covers_, &Covers::landed, this, [this] {
        // Without rows the last index would be row -1, so nothing is announced for an empty list.
        if (!rows_.empty()) emit dataChanged(index(0), index(int(rows_.size()) - 1), {pictureRole});
    });
}

std::vector<TrashList::Row> TrashList::rowsNow() const {
    std::vector<Row> rows;
    const WendleModel::BoardHandle board = model_.boardHandle(board_);
    if (!board || !board->trash) return rows;
    // Walks from the back, so entries stored as A, B, C are listed as C, B, A. A missing board or
    // trash has already given an empty list.
    for (auto item = board->trash->rbegin(); item != board->trash->rend(); ++item)
        rows.push_back(Row{item->id, TrashWords::itemTitle(*item, *board), item->deleted, pictureOf(*item),
                           symbolFor(item->card)});
    return rows;
}

void TrashList::refresh() {
    std::vector<Row> rows = rowsNow();
    // A change to the boards can leave this trash as it was; stopping here spares the views a
    // reset, which would drop their current line.
    if (rows == rows_) return;
    beginResetModel();
    rows_ = std::move(rows);
    // Taken before endResetModel(), because the views read again on that signal and must find the
    // new rows and the new moment together.
    written_.take();
    endResetModel();
    wakeAtTheNextStep();
}

// Arms one wake for the dates now listed. The callback takes a fresh moment, announces the date
// role and calls this method again, so each step arms the next.
void TrashList::wakeAtTheNextStep() {
    std::vector<Date> deleted;
    for (const Row& row : rows_) deleted.push_back(row.deleted);
    written_.wakeAtTheNextStep(deleted, [this] {
        written_.take();
        if (!rows_.empty()) emit dataChanged(index(0), index(int(rows_.size()) - 1), {deletedRole});
        wakeAtTheNextStep();
    });
}

int TrashList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant TrashList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const Row& row = rows_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return row.title;
    case deletedRole: {
        const QString when = relativeDate(row.deleted, written_.at());
        return when.isEmpty() ? QString() : TrashWords::deleted(when);
    }
    case symbolRole: return row.symbol;
    case pictureRole: {
        if (!row.picture) return QImage();
        const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
        // The box is asked for in device pixels: at a ratio of 2, 56 by 42 becomes 112 by 84.
        return covers_->image(*row.picture, QSizeF(kThumbnail) * dpr);
    }
    default: return {};
    }
}

std::optional<QUuid> TrashList::itemAt(int row) const {
    if (row < 0 || row >= int(rows_.size())) return std::nullopt;
    return rows_[std::size_t(row)].id;
}

}  // namespace wendle
