#pragma once
#include <QString>
#include <functional>

class QWidget;

// The document viewer over a real planning model and store: a PDF card's
// pages and a text card's text.
void documentViewerStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
