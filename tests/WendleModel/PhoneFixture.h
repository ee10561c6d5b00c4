#pragma once
#include "ShareSendFixture.h"

#include "WendleModel/Phones/BoardPhones.h"

#include <QStringList>
#include <string>
#include <vector>

namespace WendleHarness {

// The share-send fixture with board 1's shot list filled: two scenes, three
// shots, the first two sharing one stored frame; the board has no phone link.
class PhoneTest : public ShareSendTest {
protected:
    void SetUp() override;

    wendle::BoardPhones& phones() const { return model->phones(); }
    const std::optional<wendle::PhoneLink>& phone(int n = 1) const { return shown(n).phone; }
    // Board 1's phone key, and its id as the service's paths write it.
    QString key(int n = 1) const { return wendle::BoardPhones::phoneKey(id(n)); }
    std::string dayPath(int n = 1) const;
    // The shoot-day puts the service received, their bodies as JSON.
    std::vector<shareStandIn::Recorded> dayPuts() const { return sent("PUT", "/api/shootdays/"); }
    // The phone link switched on and sent once, the service's records forgotten.
    void online1();
    // Each distinct progress step of the board's phone send, in the order shown.
    void followSteps();

    QString frame;
    QStringList steps;
};

}  // namespace WendleHarness
