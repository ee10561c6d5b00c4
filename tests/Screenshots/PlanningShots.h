#pragma once
#include <QString>
#include <functional>

class QWidget;

// The planning area's views in each of their states, over a real planning
// model and store with real pictures, each handed to `save`; the grid also at
// twice the pixel density into `folder`.
void planningStates(const QString& suffix, const QString& folder,
                    const std::function<void(QWidget&, const QString&)>& save);
