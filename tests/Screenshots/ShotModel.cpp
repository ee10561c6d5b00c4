#include "ShotModel.h"

AppModel::Setup shotSetup(const ModelSpace& space, std::shared_ptr<Record> record) {
    AppModel::Setup setup;
    setup.catalogPath = space.catalogPath();
    setup.parts = std::make_unique<Recorder>(std::move(record));
    setup.events = std::make_unique<VolumeEvents>();
    // As in the program, where the planning area lets checks be switched off.
    setup.canSleep = true;
    return setup;
}

std::unique_ptr<AppModel> shotModel(const ModelSpace& space, std::shared_ptr<Record> record) {
    return std::make_unique<AppModel>(shotSetup(space, std::move(record)));
}
