#pragma once
#include <QString>
#include <functional>

class QWidget;

// The picture viewer over a real planning model and store: a photo, a loop,
// a frame from a video, the cover, and the first and last pictures.
void pictureViewerStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
