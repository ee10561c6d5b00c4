#pragma once
#include <QString>
#include <functional>

class QWidget;

// Videos playing on a board, made by the ffmpeg program: a hero section
// playing with a video card and its label, the scrub bar under the pointer,
// paused, dragged with its time bubble, and the missing and can't-play notices.
void playingVideoStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
