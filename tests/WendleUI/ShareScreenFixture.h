#pragma once
#include "BoardScreenFixture.h"
#include "ShareStandIn.h"

#include "WendleSync/ShareServer.h"

#include <memory>
#include <string>
#include <vector>

namespace wendle {
class SharePanel;
}

namespace PlanningFixture {

// The board screen over a real model and store whose share service is the
// loopback HTTPS stand-in.
class ShareScreenTest : public BoardScreenTest {
protected:
    void SetUp() override;
    // The views and the model go before the stand-in, every call they
    // started ended while it is still there to answer.
    void TearDown() override;

    wendle::ShareServer server() const;
    // The requests with this method whose path begins with `prefix`.
    std::vector<shareStandIn::Recorded> sent(const std::string& method, const std::string& prefix) const;
    // The board screen of board 1 (and the others given), its share panel opened with a click.
    wendle::SharePanel& openPanel(const std::vector<wendle::Board>& boards);
    // A real click in the middle of a control (a tick box: on its box).
    static void click(QWidget* control);
    const wendle::Board& shown(int n = 1) const { return *model->boardHandle(id(n)); }

    std::unique_ptr<shareStandIn::StandIn> standIn = std::make_unique<shareStandIn::StandIn>();
    bool online = true;
};

std::string upperId(const QUuid& id);

}  // namespace PlanningFixture
