#pragma once
#include <QString>
#include <functional>

class QWidget;

// The Shots tab over a real planning model and store: the table and the
// storyboard of three scenes, the empty tab, a shot being dragged over a row,
// the question before a scene with shots goes, and a narrow window.
void shotListStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
