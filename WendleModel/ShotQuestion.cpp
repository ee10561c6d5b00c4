#include "WendleCore/Production/ShotList.h"
#include "WendleModel/WendleModel.h"

// The answer Delete to the question about a shot with words or a frame.
namespace wendle {

void WendleModel::deleteAskedShot(const QUuid& board) {
    const std::optional<QUuid> shot = askDeleteShot_;
    if (!shot) return;
    clearLastRecord();
    update(board, [&](Board& b) { ShotList::remove(*shot, b.scenes); });
    if (pickedShot_ == shot) setPickedShot(std::nullopt);
    setAskDeleteShot(std::nullopt);
}

}  // namespace wendle
