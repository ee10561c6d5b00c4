#pragma once
#include <QString>
#include <functional>

class QWidget;

// The client preview over the whole window on its board and on its shot
// list, the shot list's first PDF page drawn back to pixels, and the shot
// list's preview picture, over a real planning model and store.
void previewStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
