#pragma once
// The model every screenshot scene starts from.
#include "Harness.h"

#include <memory>

// What a scene's model is made with: the catalog of the scene's space, a
// recorder in place of the subsystems outside the model, and volume events
// that never come (the scene plugs its drives in itself).
AppModel::Setup shotSetup(const ModelSpace& space, std::shared_ptr<Record> record = std::make_shared<Record>());
// A model made so, over whatever the scene put in the catalog beforehand.
std::unique_ptr<AppModel> shotModel(const ModelSpace& space, std::shared_ptr<Record> record = std::make_shared<Record>());
