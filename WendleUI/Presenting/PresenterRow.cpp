/*
 * Builds a `watch` that keeps its own list of fields, so it can be called repeatedly, long after
 * the caller's vector is gone.
 */
#include "WendleUI/Presenting/PresenterRow.h"

#include "WendleUI/Following/ModelFields.h"

namespace wendle {

std::function<void(WendleModel&, QObject*, std::function<void()>)> PresenterRow::onFields(std::vector<WendleModel::Field> fields) {
    return [fields = std::move(fields)](WendleModel& model, QObject* context, std::function<void()> asked) {
        ModelFields::follow(model, context, fields, std::move(asked));
    };
}

}  // namespace wendle
