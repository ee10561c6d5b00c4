#pragma once
#include "VeskarCore/Shoots/AddToShootPlan.h"

#include <QWidget>
#include <functional>
#include <map>
#include <optional>

// One camera body of a card in the add-to-project sheet: where its files go in
// the project (a picker of the project's camera folders and the engine's
// candidates), how many there are, and why, or the same-camera question with
// its two answers. A choice goes back to the sheet, which plans again.
class CameraRow : public QWidget {
    Q_OBJECT
public:
    using Choose = std::function<void(const QString& key, const QString& folder)>;
    CameraRow(const AddToShoot::Assignment& assignment, bool photo, const AddToShoot::Plan& plan,
              const std::optional<AddToShoot::Plan>& defaultPlan, const std::map<QString, QString>& choices,
              Choose choose, QWidget* parent = nullptr);
};
