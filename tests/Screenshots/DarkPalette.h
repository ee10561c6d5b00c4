#pragma once
#include <QPalette>

// The palette of a dark desktop, for every state's dark picture.
QPalette darkPalette();
