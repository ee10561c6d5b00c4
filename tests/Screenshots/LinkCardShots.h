#pragma once
#include <QString>
#include <functional>

class QWidget;

// Link cards over a real planning model and store: empty, with the page's
// picture, title and description, fetching, a video link, one being typed in,
// long texts, and the same board read-only.
void linkCardStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
