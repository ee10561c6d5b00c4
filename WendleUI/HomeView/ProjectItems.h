#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Small/WrittenMoment.h"

#include <QAbstractListModel>

namespace wendle {

// The home grid's rows: one per project (top-level board) of the model, in
// the model's order. Display: the card's title; accessible text: "Open …".
class ProjectItems : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { boardId = Qt::UserRole + 1 };
    explicit ProjectItems(WendleModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    WendleModel::BoardHandle board(int row) const;
    int rowOf(const QUuid& id) const;
    // Reads the projects again: rows reset when boards came, went or moved,
    // else only the rows whose cards look different are redrawn (an edit
    // inside a board that leaves its card as it was redraws nothing).
    void reload();
    // The moment the cards' "edited" lines are written against: the model's
    // time when the projects were last read, moved on (and the cards whose
    // lines change redrawn) when the next of those lines' wording steps comes.
    // A card drawn again in between reads as it did.
    Date writtenAt() const { return written_.at(); }

private:
    // The cards against the model's time now, redrawing the rows that look different.
    void rewrite(WendleModel::Boards boards);
    void wakeAtTheNextStep();

    WendleModel& model_;
    WendleModel::Boards boards_;
    WrittenMoment written_;
};

}  // namespace wendle
