#pragma once
#include <QString>
#include <functional>

class QWidget;

// Document cards on a board and the document viewer over a real planning
// model and store: a PDF card's pages, a text card's text, a long name.
void documentViewerStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
