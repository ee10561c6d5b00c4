#include "PopplerTools.h"

#include <QProcess>
#include <QRegularExpression>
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

PdfPagesRead readPdfPages(const QString& path) {
    PdfPagesRead read;
    const QString info = popplerTool(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "9999", path});
    static const QRegularExpression size(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        read.sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    for (std::size_t i = 1; i <= read.sizes.size(); ++i) {
        const QString n = QString::number(i);
        read.texts << popplerTool(QStringLiteral("pdftotext"), {"-f", n, "-l", n, path, "-"});
    }
    return read;
}
