/*
 * Builds the phone page of a board, tells its version and tracks the progress of sends. The page
 * is ShootDayPage's base with the board's share snapshot added, and phoneVersion takes the version
 * from that same page through a memo keyed by phoneKey.
 */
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
    // Boards that went take their memos with them.
    versionMemo_.forgetGone([this](const QUuid& b) { return !host_.boardHandle(b); });
    // The lambda builds the page from the heights the memo passes in, not from the caller's own
    // argument.
    return versionMemo_.version(phoneKey(of.id), of, heights, host_.settings(), [&](const CardHeights& own) {
        return ShootDayPage::version(shootDaySnapshot(of, own));
    });
}

std::optional<QString> BoardPhones::phoneVersion(const QUuid& board, const CardHeights& heights) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!b) return std::nullopt;
    return phoneVersion(*b, heights);
}

void BoardPhones::setSending(const QString& key, std::optional<SendProgress> progress) {
    // An empty progress removes the entry. Removing one that is not there emits nothing, while
    // setting one emits even when the value is the same.
    if (progress) sending_[key] = *progress;
    else if (!sending_.erase(key)) return;
    emit changed();
}

}  // namespace wendle
