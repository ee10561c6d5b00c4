/*
 * Filters the model's change signal by field, so a view's callback runs only for the fields it
 * names.
 */
#include "WendleUI/Following/ModelFields.h"

#include <algorithm>

namespace wendle::ModelFields {

QMetaObject::Connection follow(WendleModel& model, QObject* context, Fields fields, std::function<void()> then) {
    // Qt drops the connection when context is destroyed, so the callback can't outlive it.
    return QObject::connect(&model, &WendleModel::changed, context,
                            [fields = std::move(fields), then = std::move(then)](WendleModel::Field field) {
                                // A field listed twice still runs it once per change; an empty
                                // list never does.
                                if (std::find(fields.begin(), fields.end(), field) != fields.end()) then();
                            });
}

}  // namespace wendle::ModelFields
