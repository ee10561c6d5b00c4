#include "WendleModel/Phones/BoardPhones.h"

#include "WendleCore/Share/PendingSwitchOff.h"
#include "WendleCore/Share/ShareState.h"
#include "WendleModel/Phones/PhoneWords.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/Sharing/KeptProblem.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/WendleLog.h"

#include <QPointer>
#include <QPromise>
#include <QVariant>
#include <exception>
#include <memory>
#include <vector>

// The phone link of a board: switched on, off and renewed, each a quiet
// change of the board; its first upload started in the background, its
// address handed out, and what went to a share service forgotten once the
// service is another. A link switched off is queued for the service whether
// sharing is on or not: the queue keeps it until sharing is on, so no crew
// link stays open once it shows off here.
namespace wendle {

namespace {

// What the finished send met, as the user reads it; none when it went. With
// `what`, a failure is logged after it.
std::optional<QString> sendProblem(const Tasks::Task& sent, const char* what) {
    try {
        try {
            QFuture<void>(sent).waitForFinished();
        } catch (...) {
            std::rethrow_exception(ShareWork::caught());
        }
    } catch (const ShareServer::Problem& problem) {
        if (what) qCInfo(lcModel).noquote() << what << "-" << problem.message();
        return problem.message();
    } catch (const std::exception& e) {
        if (what) qCInfo(lcModel).noquote() << what << "-" << e.what();
        return PhoneWords::notOnline();
    } catch (...) {
        if (what) qCInfo(lcModel).noquote() << what;
        return PhoneWords::notOnline();
    }
    return std::nullopt;
}

}  // namespace

std::optional<PhoneLink> BoardPhones::currentPhoneLink(const QUuid& board, const QString& token) const {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!b || !b->phone || !b->phone->isOn() || b->phone->token != token) return std::nullopt;
    return b->phone;
}

void BoardPhones::phoneLinkOn(const QUuid& board) {
    const Date at = host_.now();
    host_.updateQuietly(board, [&](Board& changed) {
        if (!changed.phone || !changed.phone->isOn()) changed.phone = PhoneLink(ShareToken::make(), at);
    });
}

void BoardPhones::phoneLinkOff(const QUuid& board) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!b || !b->phone || !b->phone->isOn()) return;
    const std::optional<std::vector<QUrl>> servers = b->phone->servers;
    const Date at = host_.now();
    host_.updateQuietly(board, [&](Board& changed) {
        if (changed.phone) changed.phone->revoked = at;
    });
    if (reach_.dropTicks) reach_.dropTicks(board);
    // What its sends met is said of this link alone: the next one starts clean.
    if (shareProblems_.erase(phoneKey(board))) emit changed();
    sharing_.switchOffs().queueSwitchOff(PendingSwitchOff(PendingSwitchOff::Kind::phoneLink, board, board, at), servers);
}

void BoardPhones::newPhoneLink(const QUuid& board) {
    if (!host_.boardHandle(board)) return;
    phoneLinkOff(board);
    const Date at = host_.now();
    host_.updateQuietly(board, [&](Board& changed) { changed.phone = PhoneLink(ShareToken::make(), at); });
}

void BoardPhones::startPhoneSharing(const QUuid& board, const CardHeights& heights) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!b || !b->phone || !b->phone->isOn() || b->phone->sent) return;
    if (startingPhone_.count(board) || !reach_.shareServer || !reach_.shareServer().online()) return;
    startingPhone_.insert(board);
    shareProblems_.erase(phoneKey(board));
    emit changed();
    const Tasks::Task sent = sendToPhone(board, heights.isEmpty() ? sharing_.cardHeights() : heights);
    Tasks::afterDone(this, sent, [this, board, sent, token = b->phone->token, heights] {
        startEnded(board, token, sent);
        // Switched off and on again while this one went: the new link's own
        // first upload, which this one kept from starting.
        const FeatureHost::BoardHandle now = host_.boardHandle(board);
        if (now && now->phone && now->phone->isOn() && !now->phone->sent && now->phone->token != token)
            startPhoneSharing(board, heights);
    });
}

void BoardPhones::startEnded(const QUuid& board, const QString& token, const Tasks::Task& sent) {
    // A link switched off or renewed meanwhile has nothing to show: what its
    // send met is logged, and the link now on is not said to have met it.
    const std::optional<QString> problem = sendProblem(sent, "Phone link: the first upload failed");
    if (problem && currentPhoneLink(board, token)) shareProblems_[phoneKey(board)] = *problem;
    startingPhone_.erase(board);
    emit changed();
}

Tasks::Task BoardPhones::pushToPhone(const QUuid& board, const CardHeights& heights) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    const QString token = b && b->phone ? b->phone->token : QString();
    const Tasks::Task sent = sendToPhone(board, heights);
    // Ends once what the push met is kept, as the send ended.
    Tasks::Promise ended = Tasks::startedPromise();
    Tasks::afterDone(this, sent, [this, board, token, sent, ended] {
        pushEnded(board, token, sent);
        try {
            QFuture<void>(sent).waitForFinished();
        } catch (...) {
            ended->setException(std::current_exception());
        }
        ended->finish();
    });
    return ended->future();
}

void BoardPhones::pushEnded(const QUuid& board, const QString& token, const Tasks::Task& sent) {
    // Said of the link the push went for while it is on; the push's failure
    // is logged by the live updates.
    if (!currentPhoneLink(board, token)) return;
    const QString key = phoneKey(board);
    if (keepProblem(shareProblems_, key, sendProblem(sent, nullptr))) emit changed();
}

std::optional<QUrl> BoardPhones::phoneLinkNow(const QUuid& board, const CardHeights& heights) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!b || !b->phone || !b->phone->isOn() || !reach_.shareServer) return std::nullopt;
    const PhoneLink link = *b->phone;
    if (!link.sent) startPhoneSharing(board, heights);
    return reach_.shareServer().address(link);
}

QFuture<std::optional<QUrl>> BoardPhones::phoneLinkToCopy(const QUuid& board, const CardHeights& heights) {
    auto promise = std::make_shared<QPromise<std::optional<QUrl>>>();
    promise->start();
    const QFuture<std::optional<QUrl>> out = promise->future();
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    QPointer<BoardPhones> self(this);
    const auto answer = [self, board, promise] {
        std::optional<QUrl> address;
        if (self && self->reach_.shareServer)
            // A link switched off meanwhile opens nothing: no address of it is handed out.
            if (const FeatureHost::BoardHandle now = self->host_.boardHandle(board); now && now->phone && now->phone->isOn())
                address = self->reach_.shareServer().address(*now->phone);
        promise->addResult(address);
        promise->finish();
    };
    if (!b || !b->phone || !b->phone->isOn()) {
        promise->addResult(std::optional<QUrl>());
        promise->finish();
        return out;
    }
    if (b->phone->sent) {
        answer();
        return out;
    }
    const Tasks::Task sent = sendToPhone(board, heights);
    Tasks::afterDone(this, sent, [sent, promise, answer] {
        try {
            QFuture<void>(sent).waitForFinished();
        } catch (...) {
            promise->setException(ShareWork::caught());
            promise->finish();
            return;
        }
        answer();
    });
    return out;
}

bool BoardPhones::phoneNeedsUpdate(const QUuid& board, const CardHeights& heights) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!b || !b->phone || !b->phone->isOn() || !b->phone->sent) return false;
    const std::optional<QString> sentVersion = b->phone->sentVersion;
    return sentVersion != phoneVersion(*b, heights);
}

std::optional<QString> BoardPhones::forgetSharesIfServerChanged(const std::optional<QString>& kept) {
    const QString host = reach_.shareServer ? reach_.shareServer().base().host() : QString();
    if (kept == host) return std::nullopt;
    qCInfo(lcModel).noquote() << "Share service: another host than before; what went to the old one counts as not online.";
    std::vector<QUuid> ids;
    for (const FeatureHost::BoardHandle& b : host_.boards()) ids.push_back(b->id);
    for (const QUuid& id : ids)
        host_.updateQuietly(id, [](Board& changed) {
            if (changed.share && changed.share->published) {
                changed.share->published.reset();
                changed.share->sentVersion.reset();
                // The page's PDF and preview are files of the old service too.
                changed.share->pdf.reset();
                changed.share->pdfVersion.reset();
                changed.share->preview.reset();
            }
            if (changed.phone && changed.phone->sent) {
                changed.phone->sent.reset();
                changed.phone->sentVersion.reset();
                changed.phone->applied.reset();
            }
        });
    return host;
}

}  // namespace wendle
