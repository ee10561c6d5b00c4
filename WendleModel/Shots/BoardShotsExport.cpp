#include "WendleModel/Shots/BoardShots.h"

#include "WendleCore/Production/ShotList.h"

// What the Export menu puts on the clipboard of the shot list.
namespace wendle {

bool BoardShots::copyShotListCSV(const QUuid& board, Pasteboard& pasteboard) const {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!b || b->shots().empty()) return false;
    Pasteboard::Contents contents;
    contents.text = ShotList::csv(b->scenes);
    pasteboard.write(contents);
    return true;
}

}  // namespace wendle
