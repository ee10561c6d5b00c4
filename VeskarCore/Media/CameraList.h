#pragma once
#include <QHash>
#include <QString>
#include <vector>

// The camera makes and models the app knows by name, with the short folder name
// of each model. Model names are those the camera-name clean-up produces.
namespace CameraList {

struct Model {
    QString name;
    QString folder;
    const QString& id() const { return name; }
    bool operator==(const Model&) const = default;
};

struct Make {
    QString name;
    std::vector<Model> models;
    const QString& id() const { return name; }
    bool operator==(const Make&) const = default;
};

const std::vector<Make>& makes();
// Model name → folder name, over every model of every make.
const QHash<QString, QString>& folders();

size_t qHash(const Model& m, size_t seed = 0);

}  // namespace CameraList
