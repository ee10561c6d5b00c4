#pragma once
#include "Harness.h"
#include "ShareStandIn.h"

#include "WendleCore/Handoff/HandoffPackage.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleSync/HandoffLock.h"
#include "WendleSync/ShareServer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace WendleHarness {

// A model over a real store whose share service is the loopback stand-in
// and whose handoff key is a fixed test key, with media files written for
// real: pictures in the store's media folder, videos in a folder of their own.
class ProjectSendTest : public ModelTest {
protected:
    void TearDown() override;

    // The boards stored, then the model made over them.
    wendle::WendleModel& makeSendingModel(const std::vector<wendle::Board>& boards);
    // The model made over the boards the store holds.
    wendle::WendleModel& openSendingModel();
    wendle::ShareServer server() const;
    wendle::BoardHandoff& handoff() const { return model->handoff(); }

    // A picture file in the store's media folder and an image card showing it.
    QString putPicture(wendle::Board& board, const QByteArray& bytes);
    // A video file outside the store, and a video card playing it (copy: the copy it names).
    QString putVideo(wendle::Board& board, const QString& name, const QByteArray& bytes,
                     std::optional<QString> copy = std::nullopt);
    QString videoPath(const QString& name) const { return videos.filePath(name); }
    // A file in the store's videos folder, as a copy of a video would be.
    QString putVideoCopy(const QString& name, const QByteArray& bytes);
    static void writeAt(const QString& path, const QByteArray& bytes);

    // Starts the send of the board; the task ends with it.
    Tasks::Task send(int board);
    // Waits for the task, at most two minutes (pieces are sealed for real).
    static bool ended(const Tasks::Task& task);
    static bool waitLong(const std::function<bool()>& done);

    // The requests with this method whose path begins with `prefix`.
    std::vector<shareStandIn::Recorded> sent(const std::string& method, const std::string& prefix = "") const;
    std::vector<shareStandIn::Recorded> pieceUploads() const { return sent("PUT", "/api/handoffs/parts/"); }
    // The body of the listing put for the project, if one was.
    std::optional<QJsonObject> listing(int project) const;
    // The package a listing carries, opened with the test key.
    wendle::HandoffPackage package(const QJsonObject& listing, int project) const;
    QString label(const QJsonObject& listing) const;

    // The piece names of these plain bytes under the test key.
    static std::vector<QString> pieceNames(const QByteArray& bytes);
    // `size` bytes that differ from those of every other seed, piece by piece.
    static QByteArray distinct(qint64 size, int seed);

    static const wendle::HandoffLock& testLock();

    std::unique_ptr<shareStandIn::StandIn> standIn = std::make_unique<shareStandIn::StandIn>();
    bool online = true;
    bool keyHere = true;
    QTemporaryDir videos;
};

}  // namespace WendleHarness
