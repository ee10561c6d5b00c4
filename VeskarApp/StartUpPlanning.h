#pragma once
#include "WendleModel/WendleModel.h"

#include <QString>
#include <functional>

// The planning store at start-up, before the planning model is made: opened
// (its folders made, the leftovers of writers cut short removed) and the
// files the model starts with read, on a thread of their own while the GUI
// thread goes on turning its events. The model then starts with what was
// read, damage found in it told as ever.
namespace StartUpPlanning {

// The store `folder` in the data folder (WendleModel::openStore). `beforeRead`
// runs on the reading thread first (tests hold the read open with it).
wendle::WendleModel::OpenedStore open(const QString& folder, const std::function<void()>& beforeRead = {});

}  // namespace StartUpPlanning
