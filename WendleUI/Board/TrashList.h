#pragma once
#include "Common/Date.h"
#include "WendleModel/WendleModel.h"

#include <QAbstractListModel>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

namespace wendle {

class Covers;

// The things in one board's trash, newest first, as the trash sheet lists
// them; it follows the board as the planning model changes it.
class TrashList final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { deletedRole = Qt::UserRole + 1, pictureRole, symbolRole };
    // The pixel box thumbnails are asked for in.
    static constexpr QSize kThumbnail{56, 42};

    TrashList(WendleModel& model, const QUuid& board, std::function<Date()> now, QObject* parent = nullptr);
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

    WendleModel& model_;
    const QUuid board_;
    std::function<Date()> now_;
    Covers* covers_;
    std::vector<Row> rows_;
};

}  // namespace wendle
