#include "PopplerTools.h"

#include <QProcess>
#include <gtest/gtest.h>

QString popplerTool(const QString& tool, const QStringList& args) {
    QProcess run;
    run.start(tool, args);
    if (!run.waitForFinished(60000) || run.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed: " << run.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(run.readAllStandardOutput());
}
