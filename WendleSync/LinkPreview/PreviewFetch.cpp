#include "WendleSync/LinkPreview/PreviewFetch.h"

#include "WendleSync/LinkPreview/PageHead.h"
#include "WendleSync/LinkPreview/PreviewTransfer.h"

#include <future>
#include <optional>
#include <thread>

namespace wendle::LinkPreview {

namespace {

using PreviewReply = PreviewTransfer::Reply;

bool previewIsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Statuses that say "not now" rather than "not here".
bool previewIsPassing(int status) { return status >= 500 || status == 408 || status == 429; }

// A redirect's target against the address that sent it. An absolute one is
// judged as written too, before QUrl rewrites it.
std::optional<QUrl> previewRedirectTarget(const QUrl& from, const QByteArray& location) {
    const QString text = QString::fromUtf8(location);
    const QUrl target(text);
    if (!target.isValid()) return std::nullopt;
    if (!target.isRelative() && !PublicAddress::isPublicWeb(text)) return std::nullopt;
    return from.resolved(target);
}

// The host's look-up runs on a thread of its own, so that a name server that
// never answers costs no more than the fetch's deadline or its stop.
PublicAddress::HostAnswer previewJudgeInTime(const QString& host, const PublicAddress::Resolver& resolver,
                                             const std::atomic<bool>& stop,
                                             PreviewTransfer::Clock::time_point deadline) {
    auto answer = std::make_shared<std::promise<PublicAddress::HostAnswer>>();
    std::future<PublicAddress::HostAnswer> future = answer->get_future();
    std::thread([answer, host, resolver] { answer->set_value(PublicAddress::judgeHost(host, resolver)); }).detach();
    while (future.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        if (stop.load() || PreviewTransfer::Clock::now() >= deadline) return PublicAddress::HostAnswer::noAnswer;
    return future.get();
}

// A page's bytes as UTF-8: as they are when they are UTF-8 (a character cut
// at the end dropped), else read as ISO Latin 1.
QByteArray previewPageText(const QByteArray& bytes) {
    QByteArrayView kept(bytes);
    qsizetype continuation = 0;
    while (continuation < 3 && continuation < kept.size() &&
           (quint8(kept[kept.size() - 1 - continuation]) & 0xC0) == 0x80)
        ++continuation;
    if (continuation < kept.size()) {
        const auto lead = quint8(kept[kept.size() - 1 - continuation]);
        const qsizetype expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (expected > continuation + 1) kept = kept.first(kept.size() - 1 - continuation);
    }
    if (kept.isValidUtf8()) return kept.size() == bytes.size() ? bytes : kept.toByteArray();
    return QString::fromLatin1(bytes).toUtf8();
}

}  // namespace

// Where a chain of redirects ended: a good answer and its address, or why not.
struct PreviewFetch::Landed {
    Outcome::Kind failure = Outcome::Kind::nothing;
    std::optional<PreviewReply> reply;
    QUrl address;
};

PreviewFetch::PreviewFetch(PreviewConfig config) : config_(std::move(config)) {}

PreviewFetch::Landed PreviewFetch::follow(PreviewTransfer& transfer, const QUrl& address, qsizetype limit,
                                          bool untilHeadEnd) const {
    const std::atomic<bool>& stop = transfer.stop();
    QUrl current = address;
    for (int redirects = 0;; ++redirects) {
        if (!PublicAddress::isPublicWeb(current)) return {};
        const QString host = current.host(QUrl::FullyEncoded);
        // A resolver given by a test answers at once, on this thread.
        const PublicAddress::HostAnswer answer =
            config_.resolver ? PublicAddress::judgeHost(host, config_.resolver)
                             : previewJudgeInTime(host, PublicAddress::systemResolver(), stop, transfer.deadline());
        switch (answer) {
        case PublicAddress::HostAnswer::isPublic: break;
        case PublicAddress::HostAnswer::notPublic: return {};
        case PublicAddress::HostAnswer::noAnswer: return {Outcome::Kind::failed, {}, {}};
        }
        PreviewReply reply = transfer.load(current, limit, untilHeadEnd, untilHeadEnd ? kPictureLimit : 0);
        switch (reply.kind) {
        case PreviewReply::Kind::answered: break;
        case PreviewReply::Kind::refused:
        case PreviewReply::Kind::unusable: return {};
        case PreviewReply::Kind::failed:
        case PreviewReply::Kind::stopped: return {Outcome::Kind::failed, {}, {}};
        }
        if (reply.status >= 200 && reply.status <= 299) return {Outcome::Kind::found, std::move(reply), current};
        if (previewIsRedirect(reply.status) && !reply.location.isEmpty()) {
            if (redirects == kMostRedirects) return {};
            const std::optional<QUrl> next = previewRedirectTarget(current, reply.location);
            if (!next) return {};
            current = *next;
            continue;
        }
        return {previewIsPassing(reply.status) ? Outcome::Kind::failed : Outcome::Kind::nothing, {}, {}};
    }
}

PreviewFetch::Outcome PreviewFetch::fetch(const QUrl& address, const std::atomic<bool>& stop) const {
    PreviewTransfer transfer(config_, stop, PreviewTransfer::Clock::now() + config_.deadline);
    Landed page = follow(transfer, address, kPageLimit, true);
    if (!page.reply) return {page.failure, {}};

    const QByteArray& type = page.reply->mediaType;
    if (type.startsWith("image/")) {
        // The address is the picture itself.
        Found picture;
        // The name is the server's to choose (decoded, it may hold any
        // character): cleaned and cut like any page's title.
        const QString name = PageHead::cut(PageHead::cleanText(page.address.fileName()), PageHead::kTitleLength);
        if (!name.isEmpty()) picture.title = name;
        picture.imageURL = page.address;
        if (!page.reply->tooLarge && !page.reply->bytes.isEmpty()) picture.image = page.reply->bytes;
        return {Outcome::Kind::found, std::move(picture)};
    }
    if (!type.isEmpty() && !type.contains("html")) return {};

    Found preview = PageHead::read(QByteArrayView(previewPageText(page.reply->bytes)), page.address);
    if (preview.imageURL) {
        const Landed picture = follow(transfer, *preview.imageURL, kPictureLimit, false);
        if (stop.load()) return {Outcome::Kind::failed, {}};
        // A picture that cannot be had only leaves the preview without one.
        if (picture.reply && !picture.reply->tooLarge && !picture.reply->bytes.isEmpty() &&
            picture.reply->mediaType.startsWith("image/"))
            preview.image = picture.reply->bytes;
    }
    if (preview.isEmpty()) return {};
    return {Outcome::Kind::found, std::move(preview)};
}

}  // namespace wendle::LinkPreview
