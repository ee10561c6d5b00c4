#pragma once
#include "Harness.h"
#include "ShareStandIn.h"

#include "WendleCore/Handoff/HandoffPackage.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleSync/HandoffLock.h"
#include "WendleSync/ShareServer.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace WendleHarness {

// A model over a real store whose share service is the loopback stand-in and
// whose key is `secret`, and a sender that puts a project on the stand-in as
// the other computer would.
class HandoffTest : public ModelTest {
protected:
    void TearDown() override;
    wendle::WendleModel& makeHandoffModel();
    wendle::ShareServer server() const;

    // A file of the package cut into pieces of `pieceBytes`, each sealed and
    // put on the stand-in (`lock`: the other computer's key).
    wendle::HandoffFile sendFile(wendle::HandoffFile::Kind kind, const QString& name, const QByteArray& bytes,
                                 std::optional<QString> copy = std::nullopt, int pieceBytes = 5);
    // The package's box (base64 of the sealed JSON) for the listing.
    QString boxOf(const wendle::HandoffPackage& package) const;
    // Lists the package on the stand-in, titled, from another computer.
    // `listedAs`: the board id it is listed under (none: its project's).
    void sendPackage(const wendle::HandoffPackage& package, const QString& title, const QString& from = "other",
                     std::optional<QUuid> listedAs = std::nullopt);
    // GET and DELETE requests whose path begins with `prefix`.
    std::vector<shareStandIn::Recorded> sent(const std::string& method, const std::string& prefix = "") const;
    // Files in the folder below the store, hidden ones included.
    QStringList filesIn(const QString& below) const;
    // Runs a handoff task to its end.
    void finish(const Tasks::Task& task);

    std::unique_ptr<shareStandIn::StandIn> standIn = std::make_unique<shareStandIn::StandIn>();
    bool online = true;
    std::optional<wendle::HandoffLock> lock = wendle::HandoffLock(QStringLiteral("secret"));
    wendle::HandoffLock senderLock = wendle::HandoffLock(QStringLiteral("secret"));
};

}  // namespace WendleHarness
