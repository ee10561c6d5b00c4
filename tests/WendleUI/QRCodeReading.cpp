/*
 * Saves the picture as a PNG in a temporary folder, runs the zbarimg program on it and returns the
 * trimmed text that it prints.
 */
#include "QRCodeReading.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace PlanningFixture {

QString readCode(const QImage& picture) {
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/code.png");
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot compile in a
    // function returning QString.
    EXPECT_TRUE(picture.save(file));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    EXPECT_TRUE(zbar.waitForFinished(30000));
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

}  // namespace PlanningFixture
