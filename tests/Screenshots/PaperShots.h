#pragma once
#include <QString>
#include <functional>

class QWidget;

// A full board as clients and paper get it, over a real planning model and
// store: its sheet drawn read-only, its one-page PDF drawn back to pixels by
// pdftoppm, and the shared page's preview picture.
void paperStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
