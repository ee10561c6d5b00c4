#pragma once
#include "Common/Date.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

// The status sentences are English; dates, byte figures and grouped counts follow
// the user's locale, so the wording tests read them in British English.
class WordingTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

public:
    // A moment of the user's local day.
    static Date local(int year, int month, int day, int hour = 12, int minute = 0) {
        return Date::fromQDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime));
    }
    static QString u(const char* text) { return QString::fromUtf8(text); }
};
