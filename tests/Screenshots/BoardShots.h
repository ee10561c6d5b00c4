#pragma once
#include <QString>
#include <functional>

class QWidget;

// The board screen over a real planning model and store: the screen on both
// tabs, an untitled empty board, a section moving and one being sized, each
// delete question and the shortcuts sheet; the sections' words written, typed
// in and read-only; the top bar of a narrow window, into `folder`.
void boardScreenStates(const QString& suffix, const QString& folder,
                       const std::function<void(QWidget&, const QString&)>& save);
