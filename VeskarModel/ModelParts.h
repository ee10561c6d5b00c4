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

// What the app model hands to the subsystems that are not part of it yet:
// the switch that turns checks off. AppModel forwards each call here
// (Forwarded.cpp); this default answers that checks are on.
//
// Tests install a subclass that records the calls (tests/VeskarModel). When one
// of these subsystems joins the model, AppModel gives the member its real body
// and the member leaves this class and the recorder.
class ModelParts {
public:
    virtual ~ModelParts() = default;

    // Checks are switched off.
    virtual bool asleep();
};
