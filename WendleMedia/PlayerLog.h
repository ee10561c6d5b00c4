#pragma once
#include <QLoggingCategory>

// The board's video players: files that cannot be played, sound that cannot be opened.
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)
