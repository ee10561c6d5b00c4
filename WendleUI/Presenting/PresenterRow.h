#pragma once
#include "WendleModel/WendleModel.h"

#include <QString>
#include <functional>

class QDialog;
class QObject;
class QWidget;

namespace wendle {

// One kind of sheet or alert the planning area shows: while `wanted` holds its
// dialog is open, one per `key`; `watch` connects `asked` to the model's
// fields or objects the request is read from, so the presenter looks again
// only when one of them changed.
struct PresenterRow {
    int order = 0;  // the place among the planning area's presentations
    QString name;
    std::function<bool(WendleModel&)> wanted;
    std::function<QString(WendleModel&)> key;  // tells one request from the next
    std::function<QDialog*(WendleModel&, QWidget* parent)> make;
    std::function<void(WendleModel&)> dismissed;
    std::function<void(WendleModel&, QObject* context, std::function<void()> asked)> watch;

    // A `watch` that follows these model fields.
    static std::function<void(WendleModel&, QObject*, std::function<void()>)> onFields(std::vector<WendleModel::Field> fields);
};

}  // namespace wendle
