#pragma once
#include "Common/Date.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Small/WrittenMoment.h"

#include <QAbstractListModel>
#include <QUuid>
#include <optional>
#include <vector>

namespace wendle {

class Covers;

// The things in one board's trash, newest first, as the trash sheet lists
// them; it follows the board as the planning model changes it. The rows'
// "Deleted …" lines are written against one moment of the model's clock,
// taken when the board is read, and move on together when the first of them
// would read differently.
class TrashList final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { deletedRole = Qt::UserRole + 1, pictureRole, symbolRole };
    // The pixel box thumbnails are asked for in.
    static constexpr QSize kThumbnail{56, 42};

    TrashList(WendleModel& model, const QUuid& board, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: the title; deletedRole: "Deleted …"; pictureRole: the
    // thumbnail (a null image while none is kept or it cannot be read);
    // symbolRole: the symbol drawn without a picture.
    QVariant data(const QModelIndex& index, int role) const override;
    std::optional<QUuid> itemAt(int row) const;
    // Reads the board again.
    void refresh();

private:
    struct Row {
        QUuid id;
        QString title;
        Date deleted;
        std::optional<MediaItem> picture;
        QString symbol;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rowsNow() const;
    void wakeAtTheNextStep();

    WendleModel& model_;
    const QUuid board_;
    Covers* covers_;
    std::vector<Row> rows_;
    WrittenMoment written_;
};

}  // namespace wendle
