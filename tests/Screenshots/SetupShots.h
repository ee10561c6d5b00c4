#pragma once
#include <QString>
#include <functional>

class QWidget;

// The set-up window: nothing to set up, the review page (new, edit, problems,
// a failed save), the top-folder question with its failure, and the done step.
void setupStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
// The inside page (the simple layout, no folders, each note, problems) and the
// preview beside every question page.
void insideStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
// The set-up's first three pages: the place page while scanning, with the
// found layout and with each note, a clashing new folder, the folder picker
// listing, loading and unplugged; the grouping page with each summary note,
// the custom editor and another client word; the name page matched, with the
// date out and with neither piece.
void setupPageStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
