#include "WendleModel/Phones/BoardPhones.h"

#include "WendleCore/Share/ShootDayPage.h"
#include "WendleModel/Documents/SendChain.h"
#include "WendleModel/Sharing/BoardSharing.h"

namespace wendle {

BoardPhones::BoardPhones(FeatureHost& host, BoardSharing& sharing, PhonesReach reach, QObject* parent)
    : QObject(parent), host_(host), sharing_(sharing), reach_(std::move(reach)) {}

BoardPhones::~BoardPhones() = default;

QString BoardPhones::phoneKey(const QUuid& board) { return SendChain::phoneKey(board); }

ShootDaySnapshot BoardPhones::shootDaySnapshot(const Board& board, const CardHeights& heights) const {
    return ShootDayPage::withBoard(ShootDayPage::base(board, host_.settings().studioName),
                                   sharing_.shareSnapshot(board, heights));
}

std::optional<QString> BoardPhones::phoneVersion(const Board& of, const CardHeights& heights) {
    // The page reads the heights of the board's own cards only.
    CardHeights own;
    for (const FreeCard& card : of.free)
        if (const auto h = heights.constFind(card.id); h != heights.constEnd()) own.insert(card.id, *h);
    const QString key = phoneKey(of.id);
    if (const auto memo = versionMemo_.find(key); memo != versionMemo_.end())
        if (memo->second.heights == own && memo->second.settings == host_.settings() && memo->second.board == of)
            return memo->second.version;
    // Boards that went take their memos with them.
    for (auto it = versionMemo_.begin(); it != versionMemo_.end();)
        it = host_.boardHandle(it->second.board.id) ? std::next(it) : versionMemo_.erase(it);
    std::optional<QString> version = ShootDayPage::version(shootDaySnapshot(of, own));
    versionMemo_[key] = Memo{of, own, host_.settings(), version};
    return version;
}

std::optional<QString> BoardPhones::phoneVersion(const QUuid& board, const CardHeights& heights) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!b) return std::nullopt;
    return phoneVersion(*b, heights);
}

void BoardPhones::setSending(const QString& key, std::optional<SendProgress> progress) {
    if (progress) sending_[key] = *progress;
    else if (!sending_.erase(key)) return;
    emit changed();
}

}  // namespace wendle
