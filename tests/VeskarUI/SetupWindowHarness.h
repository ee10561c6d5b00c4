#pragma once
// Clicks, keys and the fixed day for tests that click and type at the folder
// set-up's pages.
#include "Appearance.h"
#include "Application.h"
#include "Harness.h"

#include "SetupWindow.h"
#include "Support/DoubleClick.h"

#include <QApplication>
#include <QDateTime>
#include <QPalette>
#include <QTest>
#include <QVBoxLayout>

inline Date june2026() { return Date::fromQDateTime(QDateTime(QDate(2026, 6, 1), QTime(12, 0))); }

// Clicks once the layouts have settled, so the click lands on the widget meant.
inline void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
    QCoreApplication::processEvents();
    QTest::mouseClick(w, button);
    QCoreApplication::processEvents();
}
inline void dclick(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
    QCoreApplication::processEvents();
    doubleClick(w, button);
    QCoreApplication::processEvents();
}

