#pragma once
// A model over a fresh catalog with the drives a main-window scene asks for.
#include "Harness.h"

#include <memory>
#include <vector>

class MainScene {
public:
    // One drive of the scene: plugged ones get a mount under /media.
    struct Drive {
        QString id, name;
        DriveRole role;
        bool plugged;
        int64_t files = 0;
    };
    // Every kind of drive the sidebar lists, plugged and not.
    static const std::vector<Drive>& everyKind();

    explicit MainScene(const std::vector<Drive>& drives);
    AppModel& m() { return *model; }

    ModelSpace space;
    std::shared_ptr<Record> record = std::make_shared<Record>();

private:
    std::unique_ptr<AppModel> model;
};
