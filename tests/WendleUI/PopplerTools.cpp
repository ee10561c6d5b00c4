/*
 * Runs the poppler command-line tools and turns their printed output into page sizes, page texts
 * and word boxes that tests can check. The readers go through popplerTool, which records a test
 * failure and returns an empty string, so after a failed run they find no matches. The foot check
 * works only on words already read.
 */
#include "PopplerTools.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

QString popplerTool(const QString& tool, const QStringList& args) {
    QProcess run;
    run.start(tool, args);
    // A tool that cannot start also lands here, as the wait then returns false; the limit is one
    // minute.
    if (!run.waitForFinished(60000) || run.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed: " << run.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(run.readAllStandardOutput());
}

PdfPagesRead readPdfPages(const QString& path) {
    PdfPagesRead read;
    // Given a page range, pdfinfo prints a numbered size line for each page, which the pattern
    // below needs; the matches also set how many pages are read for text.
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

std::vector<PdfWord> pdfWords(const QString& path, int page) {
    const QString n = QString::number(page);
    const QString boxes = popplerTool(QStringLiteral("pdftotext"), {"-bbox", "-f", n, "-l", n, path, "-"});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto w = it.next();
        const QPointF topLeft(w.captured(1).toDouble(), w.captured(2).toDouble());
        const QPointF bottomRight(w.captured(3).toDouble(), w.captured(4).toDouble());
        words.push_back({w.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

void expectNameGivesWayToPageNumber(const std::vector<PdfWord>& words, double footTop, const QString& number,
                                    double right) {
    std::vector<PdfWord> foot;
    QStringList read;
    for (const PdfWord& w : words) {
        read << w.text;
        // y grows downwards, so a larger top is lower on the page.
        if (w.box.top() > footTop) foot.push_back(w);
    }
    const std::string all = read.join(u' ').toStdString();
    // Three words for the number and at least one of the name; this also keeps the unsigned
    // subtractions below from wrapping.
    ASSERT_GE(foot.size(), 4u) << all;
    // With "Long Na… 2 of 3" the size is 5: index 2 holds "2", index 1 must end in the ellipsis,
    // and the loop checks 0 and 1.
    ASSERT_EQ(foot[foot.size() - 3].text, number) << all;
    const double pageNumber = foot[foot.size() - 3].box.left();
    EXPECT_TRUE(foot[foot.size() - 4].text.endsWith(u'\u2026')) << all;
    for (std::size_t i = 0; i + 3 < foot.size(); ++i) {
        SCOPED_TRACE(foot[i].text.toStdString());
        EXPECT_LT(foot[i].box.right(), pageNumber);
    }
    // Allows half a point past the edge.
    EXPECT_LE(foot.back().box.right(), right + 0.5);
}
