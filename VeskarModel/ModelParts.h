#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Media/CameraClock.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarModel/AppModelRecords.h"

#include <QFuture>
#include <QString>
#include <optional>
#include <vector>

// The tests' seam on the switch that turns checks off. Every subsystem the
// model once forwarded to is part of it now; only asleep() is left: the model
// asks it besides the stored switch (AppModel::asleep, ChecksOff.cpp), and this
// default, which a normal run uses, answers that checks are on. Tests install
// a subclass whose answer they steer (Recorder, tests/ModelSupport).
class ModelParts {
public:
    virtual ~ModelParts() = default;

    // Checks are switched off.
    virtual bool asleep();
};
