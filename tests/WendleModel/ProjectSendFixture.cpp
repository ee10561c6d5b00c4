/*
 * Gives the send tests real media files on disk, a model wired to the loopback service, and ways
 * to read back what that service recorded. A test puts its media on the boards, then makes the
 * model over them, starts a send and runs the event loop until the task ends. The model and the
 * checks use the same lock, so the names and packages worked out here can be compared with what
 * was sent.
 */
#include "ProjectSendFixture.h"

#include "WendleCore/Handoff/Handoff.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/PieceReader.h"
#include "WendleModel/Sharing/UploadSet.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThreadPool>
#include <algorithm>

using namespace wendle;

namespace WendleHarness {

const HandoffLock& ProjectSendTest::testLock() {
    static const HandoffLock lock(QStringLiteral("the key both test computers share"));
    return lock;
}

void ProjectSendTest::TearDown() {
    // Held requests go first: a worker waiting for an answer could keep waitForDone, which has no
    // time limit here, from returning. The model goes before the pools are drained, so it can't
    // start new work behind the waits.
    standIn->release();
    model.reset();
    ShareWork::servicePool().waitForDone();
    BoardHandoff::workPool().waitForDone();
    PieceReader::pool().waitForDone();
    QThreadPool::globalInstance()->waitForDone();
}

WendleModel& ProjectSendTest::makeSendingModel(const std::vector<Board>& boards) {
    storeBoards(boards);
    return openSendingModel();
}

WendleModel& ProjectSendTest::openSendingModel() {
    store = openStore();
    WendleModel::Setup s = setup();
    // Both functions read the fixture when called, not when set, so a test can flip online or
    // keyHere after the model is made.
    s.shareServer = [this] { return server(); };
    s.handoffLock = [this]() -> std::optional<HandoffLock> {
        if (!keyHere) return std::nullopt;
        return testLock();
    };
    model = std::make_unique<WendleModel>(store, std::move(s));
    return *model;
}

ShareServer ProjectSendTest::server() const {
    ShareServer::Network network;
    network.authorities = shareStandIn::authority();
    network.mayReach = [](const QUrl&) { return true; };
    return ShareServer(standIn->base(), online, network);
}

// ASSERT leaves only this function; the caller goes on after a failed write.
void ProjectSendTest::writeAt(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Only the Board passed in gets the card, so call this before the boards are stored. The fresh
// UUID keeps two pictures of equal bytes in separate files.
QString ProjectSendTest::putPicture(Board& board, const QByteArray& bytes) {
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".jpg");
    QDir().mkpath(folder() + QStringLiteral("/media"));
    writeAt(folder() + QStringLiteral("/media/") + name, bytes);
    FreeCard card(QUuid::createUuid(), FreeKind::image, 40, 40);
    card.media = MediaItem(QUuid::createUuid(), name, 1.5, std::nullopt, false);
    board.free.push_back(card);
    return name;
}

QString ProjectSendTest::putVideo(Board& board, const QString& name, const QByteArray& bytes,
                                  std::optional<QString> copy) {
    const QString path = videoPath(name);
    writeAt(path, bytes);
    FreeCard card(QUuid::createUuid(), FreeKind::video, 400, 40);
    HeroVideo video;
    video.path = path;
    video.name = name;
    video.copy = std::move(copy);
    card.video = video;
    board.free.push_back(card);
    return path;
}

QString ProjectSendTest::putVideoCopy(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(folder() + QStringLiteral("/videos"));
    const QString path = folder() + QStringLiteral("/videos/") + name;
    writeAt(path, bytes);
    return path;
}

Tasks::Task ProjectSendTest::send(int board) { return handoff().sendToOtherMac(id(board)); }

// Processing events between the checks lets queued calls on this thread run while the test waits.
// A condition that already holds returns at once.
bool ProjectSendTest::waitLong(const std::function<bool()>& done) {
    QDeadlineTimer deadline(std::chrono::minutes(2));
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool ProjectSendTest::ended(const Tasks::Task& task) {
    return waitLong([&] { return task.isFinished(); });
}

std::vector<shareStandIn::Recorded> ProjectSendTest::sent(const std::string& method, const std::string& prefix) const {
    std::vector<shareStandIn::Recorded> out;
    for (const shareStandIn::Recorded& r : standIn->requests())
        if (r.method == method && r.path.rfind(prefix, 0) == 0) out.push_back(r);
    return out;
}

std::optional<QJsonObject> ProjectSendTest::listing(int project) const {
    const std::string path = "/api/handoffs/" + id(project).toString(QUuid::WithoutBraces).toUpper().toStdString();
    // A later PUT overwrites an earlier one, so the last listing counts. A body that is no JSON
    // object gives an empty object, not nullopt.
    std::optional<QJsonObject> out;
    for (const shareStandIn::Recorded& r : standIn->requests())
        if (r.method == "PUT" && r.path == path) out = QJsonDocument::fromJson(QByteArray::fromStdString(r.body)).object();
    return out;
}

HandoffPackage ProjectSendTest::package(const QJsonObject& listing, int project) const {
    const QByteArray box = QByteArray::fromBase64(listing.value(QStringLiteral("box")).toString().toLatin1());
    auto decoded = HandoffPackage::decode(testLock().open(box), id(project));
    if (!decoded) {
        // The failure is recorded without ending the test, and the caller's checks go on with an
        // empty package.
        ADD_FAILURE() << decoded.problem().text().toStdString();
        return {};
    }
    return *decoded;
}

QString ProjectSendTest::label(const QJsonObject& listing) const {
    const QByteArray box = QByteArray::fromBase64(listing.value(QStringLiteral("label")).toString().toLatin1());
    return QString::fromUtf8(testLock().open(box));
}

// Relies on equal bytes sealed with one key giving equal sealed bytes, and so one hash. Empty
// input gives no names; pieceSize + 1 bytes give two.
std::vector<QString> ProjectSendTest::pieceNames(const QByteArray& bytes) {
    std::vector<QString> names;
    for (qsizetype at = 0; at < bytes.size(); at += Handoff::pieceSize)
        names.push_back(HandoffLock::hash(testLock().seal(bytes.mid(at, Handoff::pieceSize))));
    return names;
}

QByteArray ProjectSendTest::distinct(qint64 size, int seed) {
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(((i / Handoff::pieceSize + 1) * 31 + seed * 131 + (i & 0xFF)) & 0xFF);
    // The seed and the piece's place written into each piece make it unlike any other.
    for (qsizetype at = 0; at < bytes.size(); at += Handoff::pieceSize) {
        // For seed 2 the first piece starts with the byte 2 and the text 2/0. A last piece shorter
        // than the mark takes only its start, so a one-byte piece is just the seed's low byte.
        const QByteArray mark = char(seed & 0xFF) + QByteArray::number(seed) + '/' + QByteArray::number(at);
        std::copy_n(mark.constData(), std::min<qsizetype>(mark.size(), bytes.size() - at), bytes.data() + at);
    }
    return bytes;
}

}  // namespace WendleHarness
