#include "HandoffFixture.h"

#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Sharing/UploadSet.h"

#include <QDir>
#include <QThreadPool>

using namespace wendle;

namespace WendleHarness {

void HandoffTest::TearDown() {
    standIn->release();
    model.reset();
    ShareWork::servicePool().waitForDone();
    BoardHandoff::workPool().waitForDone();
    QThreadPool::globalInstance()->waitForDone();
}

WendleModel& HandoffTest::makeHandoffModel() {
    store = openStore();
    WendleModel::Setup s = setup();
    // Both functions read the fixture when called, so a test can change `online` or `lock` while
    // the model lives.
    s.shareServer = [this] { return server(); };
    s.handoffLock = [this] { return lock; };
    model = std::make_unique<WendleModel>(store, std::move(s));
    return *model;
}

ShareServer HandoffTest::server() const {
    ShareServer::Network network;
    network.authorities = shareStandIn::authority();
    network.mayReach = [](const QUrl&) { return true; };
    ShareServer out(standIn->base(), online, network);
    // Waits between tries are skipped, so a busy answer costs no time.
    out.setPause([](int) {});
    return out;
}

HandoffFile HandoffTest::sendFile(HandoffFile::Kind kind, const QString& name, const QByteArray& bytes,
                                  std::optional<QString> copy, int pieceBytes) {
    HandoffFile file;
    file.kind = kind;
    file.name = name;
    file.copy = std::move(copy);
    file.size = bytes.size();
    // 23 bytes in pieces of 5 give five parts, the last of 3 bytes. Empty bytes give none.
    for (qsizetype at = 0; at < bytes.size(); at += pieceBytes) {
        const QByteArray box = senderLock.seal(bytes.mid(at, pieceBytes));
        const QString hash = HandoffLock::hash(box);
        // A piece is named by the hash of its sealed bytes, not of its plain ones.
        standIn->putHandoffPiece(hash.toStdString(), box.toStdString());
        file.parts.push_back(hash);
    }
    return file;
}

QString HandoffTest::boxOf(const HandoffPackage& package) const {
    return QString::fromLatin1(senderLock.seal(*package.encode()).toBase64());
}

void HandoffTest::sendPackage(const HandoffPackage& package, const QString& title, const QString& from,
                              std::optional<QUuid> listedAs) {
    std::vector<QString> parts;
    // One flat list of the parts of every file, in file order.
    for (const HandoffFile& f : package.files) parts.insert(parts.end(), f.parts.begin(), f.parts.end());
    server().putHandoff(listedAs.value_or(package.project), from, QString::fromLatin1(senderLock.seal(title.toUtf8()).toBase64()),
                        boxOf(package), parts, package.bytes().value_or(0));
}

std::vector<shareStandIn::Recorded> HandoffTest::sent(const std::string& method, const std::string& prefix) const {
    std::vector<shareStandIn::Recorded> out;
    // Searching backwards from position 0 matches only at the start of the path; an empty prefix
    // matches every path.
    for (const shareStandIn::Recorded& r : standIn->requests())
        if (r.method == method && r.path.rfind(prefix, 0) == 0) out.push_back(r);
    return out;
}

QStringList HandoffTest::filesIn(const QString& below) const {
    // Hidden files count because part files have names that begin with a dot.
    return QDir(store->root() + u'/' + below).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void HandoffTest::finish(const Tasks::Task& task) { EXPECT_TRUE(waitFor([&] { return task.isFinished(); })); }

}  // namespace WendleHarness
