#pragma once
#include <QString>
#include <functional>

class QWidget;

// Hero videos over a real planning model and store, their facts and posters
// scripted: a hero section without videos (its drop area) and with two, and
// the Add a video sheet while the movie is read, ready, and unreadable.
void heroVideoStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
