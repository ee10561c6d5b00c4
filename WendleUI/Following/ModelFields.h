#pragma once
#include "WendleModel/WendleModel.h"

#include <QMetaObject>
#include <functional>
#include <vector>

namespace wendle {

// How a view follows only what it draws: `then` runs, in `context`, after a
// change of any of the model's fields named.
namespace ModelFields {

using Fields = std::vector<WendleModel::Field>;

QMetaObject::Connection follow(WendleModel& model, QObject* context, Fields fields, std::function<void()> then);

}  // namespace ModelFields
}  // namespace wendle
