#pragma once
#include <QCoreApplication>

// Lets the scene lay itself out and paint before it is drawn to a file.
inline void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}
