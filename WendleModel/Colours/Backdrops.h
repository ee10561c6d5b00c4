#pragma once
#include <QString>
#include <optional>

namespace wendle::Backdrops {

// The colour the panel starts from when the board has none it can show.
inline const QString kUsual = QStringLiteral("#F5F5F7");

// The colour the panel starts from: the backdrop's own, else the usual one.
QString shownColour(const std::optional<QString>& backdrop);

}  // namespace wendle::Backdrops
