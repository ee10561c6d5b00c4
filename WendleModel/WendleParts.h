#pragma once

namespace wendle {

class WendleModel;

// The members of WendleModel that features still to be built own. WendleModel
// declares each of them and forwards the call here; this default does nothing.
// None is left at present: every feature the model forwarded has its object.
//
// Tests install a subclass that records the calls (tests/WendleModel). A
// feature that builds one of these members gives WendleModel the real body and
// removes the member from here and from the recorder.
class WendleParts {
public:
    virtual ~WendleParts() = default;
};

}  // namespace wendle
