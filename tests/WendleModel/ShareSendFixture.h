#pragma once
#include "Harness.h"
#include "ShareStandIn.h"

#include "WendleModel/Sharing/BoardSharing.h"

#include <QFuture>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

namespace WendleHarness {

// A model over a real store whose share service is the loopback stand-in,
// and a board 1 shared with a live link, never published.
class ShareSendTest : public ModelTest {
protected:
    void SetUp() override;
    // The model goes and every service call it started ends while the
    // stand-in is still there to answer it.
    void TearDown() override;

    wendle::ShareServer server() const;
    // The board with its share state changed.
    void changeShare(const std::function<void(wendle::ShareState&)>& change);
    const wendle::Board& shown(int n = 1) const { return *model->boardHandle(id(n)); }
    // Waits for the task; the problem it failed with, or none.
    std::optional<wendle::ShareServer::Problem> finish(const Tasks::Task& task);
    // The requests with this method whose path begins with `prefix`.
    std::vector<shareStandIn::Recorded> sent(const std::string& method, const std::string& prefix = "") const;
    // A stored picture of one colour, its file name.
    QString storedPicture(int w, int h, QRgb colour);
    // Board 1 showing a stored picture of 400 by 300 alone, its file name.
    QString boardWithOnePicture();
    // A small movie made with ffmpeg, seconds long.
    QString movie(const QString& name, double seconds = 2);

    // A link's switch turned while its first upload runs: after the
    // switching on that started the upload, off (false) and on (true) in turn.
    struct SwitchTurns {
        const char* name;
        std::vector<bool> turns;
    };
    static const std::vector<SwitchTurns>& turnsDuringAnUpload();
    // Returns once the model's event loop has gone round: what was posted before has run.
    static void loopGoneRound(QObject* context);
    // The model and store gone, and a link in the store's `name` (which the
    // store does not follow) to a file holding `bytes`; the store opened
    // again. The file linked to, its path.
    QString storeWithALinkFor(const QString& name, const QByteArray& bytes);

    std::unique_ptr<shareStandIn::StandIn> standIn = std::make_unique<shareStandIn::StandIn>();
    bool online = true;
    QTemporaryDir movies;
};

}  // namespace WendleHarness
