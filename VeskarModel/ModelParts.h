#pragma once

// The tests' seam on the switch that turns checks off: the model asks
// asleep() besides the stored switch (AppModel::asleep, ChecksOff.cpp). This
// default, which a normal run uses, answers that checks are on; tests install
// a subclass whose answer they steer (Recorder, tests/ModelSupport).
class ModelParts {
public:
    virtual ~ModelParts() = default;

    // Checks are switched off.
    virtual bool asleep();
};
