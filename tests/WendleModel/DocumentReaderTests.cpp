// The document reader program over its pool: hostile documents each give
// none within the limits, and the next request is answered (by a fresh copy
// when one was ended); no copy ever crashes on them.
#include "Support/Documents/DocumentFixtures.h"
#include "Support/LogCatcher.h"
#include "WendleModel/DocumentCards/HelperDocumentReader.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

using namespace wendle;

namespace {

TEST(DocumentReaderProgram, HostileDocumentsGiveNoneAndTheNextIsRead) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto path = [&](const char* name) { return folder.filePath(QString::fromLatin1(name)); };
    DocumentFixtures::writeThreePagePdf(path("good.pdf"));
    QFile good(path("good.pdf"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray pdf = good.readAll();
    DocumentFixtures::writeFile(path("cut.pdf"), pdf.left(pdf.size() / 3));
    QByteArray nested = DocumentFixtures::pdfOfPages(1);
    nested.replace("/Type /Pages", "/Type /Pages /Deep " + QByteArray(10'000, '[') + QByteArray(10'000, ']'));
    DocumentFixtures::writeFile(path("nested.pdf"), nested);
    DocumentFixtures::writeInflatingDocx(path("inflating.docx"));
    DocumentFixtures::writeZip(path("entities.docx"), "word/document.xml",
                               "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\">"
                               "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                               "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
                               "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                               "<w:body><w:p><w:r><w:t>&e;&e;&e;&e;&e;&e;&e;&e;</w:t></w:r></w:p></w:body></w:document>");
    DocumentFixtures::writeFile(path("groups.rtf"), "{\\rtf1 " + QByteArray(100'000, '{') + "deep" + QByteArray(100'000, '}') + "}");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.pdf")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.pdf"));

    HelperDocumentReader reader;
    const QString goodText = QStringLiteral("%1\n%2\n%3").arg(DocumentFixtures::kPdfPageTexts[0],
                                                             DocumentFixtures::kPdfPageTexts[1],
                                                             DocumentFixtures::kPdfPageTexts[2]);
    ASSERT_EQ(reader.text(path("good.pdf")), goodText) << "the reader program answers";
    // A PDF cut short may still give what its whole pages hold; the deeply nested one its one page.
    const struct {
        const char* name;
        QString mayGive;
    } hostile[] = {{"cut.pdf", goodText}, {"nested.pdf", QStringLiteral("Page 1")}, {"inflating.docx", {}},
                   {"entities.docx", {}}, {"groups.rtf", {}}, {"fifo.pdf", {}}, {"folder.pdf", {}}};
    for (const auto& c : hostile) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        const auto text = reader.text(path(c.name));
        if (text) {
            EXPECT_TRUE(!text->isEmpty() && c.mayGive.startsWith(*text)) << text->toStdString();
        }
        EXPECT_LT(clock.elapsed(), HelperDocumentReader::kTimeLimit * 1000);
        const bool aPdf = QString::fromLatin1(c.name).startsWith(u"cut") || QString::fromLatin1(c.name).startsWith(u"nested");
        EXPECT_TRUE(!reader.pages(path(c.name)) || aPdf);
        EXPECT_TRUE(!reader.page(path(c.name), 0, 200) || aPdf);
        const auto pages = reader.pages(path("good.pdf"));
        ASSERT_TRUE(pages) << "the next request is answered";
        EXPECT_EQ(pages->size(), 3u);
    }
    EXPECT_LE(reader.started(), HelperDocumentReader::kCopies) << "no copy ended on a hostile document";
}

// Whether the process is gone: no such process, or one that has ended and waits to be reaped.
bool processGone(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    const qsizetype name = line.lastIndexOf(')');
    return name < 0 || line.mid(name + 2, 1) == "Z";
}

TEST(DocumentReaderProgram, AnAntiwordStillRunningEndsWithItsReader) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The stand-in says it runs with a folder named after its process (the reader lets it write no file).
    const QString program = folder.filePath(QStringLiteral("antiword"));
    DocumentFixtures::writeFile(program, "#!/bin/sh\nmkdir '" + QFile::encodeName(folder.path())
                                             + "/running-'$$\nexec sleep 600\n");
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString document = folder.filePath(QStringLiteral("old brief.doc"));
    DocumentFixtures::writeFile(document, "old word bytes");
    const auto running = [&] { return QDir(folder.path()).entryList({QStringLiteral("running-*")}, QDir::Dirs); };

    ::setenv("VESKAR_ANTIWORD", QFile::encodeName(program).constData(), 1);
    HelperDocumentReader reader;
    // The document's card goes away while antiword is still at work: the reader is ended.
    EXPECT_FALSE(reader.text(document, [&] { return !running().isEmpty(); }));
    ::unsetenv("VESKAR_ANTIWORD");
    ASSERT_EQ(running().size(), 1);
    const pid_t antiword = pid_t(running().front().mid(8).toLongLong());
    ASSERT_GT(antiword, 0);

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!processGone(antiword) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool gone = processGone(antiword);
    if (!gone) ::kill(antiword, SIGKILL);
    EXPECT_TRUE(gone) << "antiword outlived the reader that ran it";
}

TEST(DocumentReaderProgram, LongTextsAndPagesComeInPieces) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString rtf = folder.filePath(QStringLiteral("long.rtf"));
    DocumentFixtures::writeFile(rtf, "{\\rtf1 " + QByteArray(5'000'000, 'x') + "}");
    HelperDocumentReader reader;
    const auto text = reader.text(rtf);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QString(DocumentReaderLine::kMostCharacters, u'x'));

    const QString pdf = folder.filePath(QStringLiteral("long.pdf"));
    DocumentFixtures::writeFile(pdf, DocumentFixtures::pdfOfPages(2));
    const auto drawn = reader.page(pdf, 1, DocumentReaderLine::kWidestPage);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->width(), DocumentReaderLine::kWidestPage);
    EXPECT_EQ(drawn->format(), QImage::Format_RGB32);
    // Its pixels arrive in order across the pieces: the bare corner white, the page's blue box in the middle.
    const double perPoint = drawn->width() / 595.0;
    EXPECT_EQ(drawn->pixel(0, 0), qRgb(255, 255, 255));
    const QColor box = drawn->pixelColor(int(297 * perPoint), int((842 - 350) * perPoint));
    EXPECT_NEAR(box.red(), 51, 2);
    EXPECT_NEAR(box.green(), 102, 2);
    EXPECT_NEAR(box.blue(), 204, 2);
    EXPECT_FALSE(reader.page(pdf, 2, 100)) << "no third page";
}

// A reader that keeps its answer coming a byte at a time, each piece in time
// for the pool's limit, is ended once the rest of its answer is overdue, and a
// fresh copy takes the next request.
TEST(DocumentReaderProgram, AnAnswerThatTricklesInIsEnded) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("trickling-reader"));
    DocumentFixtures::writeFile(program, "#!/bin/sh\nprintf '{\"ready\":\"documents\"}\\n'\n"
                                         "while read request; do\n"
                                         "    case \"$request\" in\n"
                                         "    *slow*) while :; do printf '=1\\nx'; sleep 0.05; done ;;\n"
                                         "    *) printf '=5\\nplain{\"text\":true}\\n' ;;\n"
                                         "    esac\n"
                                         "done\n");
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    HelperDocumentReader reader(program, 1, 1);
    bool gaveUp = false;
    const QDeadlineTimer patience(30'000);
    EXPECT_FALSE(reader.text(QStringLiteral("/brief/slow.pdf"), [&] { return gaveUp = patience.hasExpired(); }));
    EXPECT_FALSE(gaveUp) << "the reader was not ended";
    EXPECT_EQ(reader.text(QStringLiteral("/brief/plain.pdf")), QStringLiteral("plain"));
    EXPECT_EQ(reader.started(), 2);
}

// A reader that announces a piece longer than any is ended; the log says what
// it did, not that it took too long.
TEST(DocumentReaderProgram, AnAnswerPastAnyLengthIsLoggedAsSuch) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("boasting-reader"));
    DocumentFixtures::writeFile(program, "#!/bin/sh\nprintf '{\"ready\":\"documents\"}\\n'\n"
                                         "while read request; do printf '=2000000\\n'; done\n");
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    HelperDocumentReader reader(program, 30, 1);
    LogCatcher log;
    EXPECT_FALSE(reader.text(QStringLiteral("/brief/boast.pdf")));
    EXPECT_EQ(log.count("wendle.model", QtWarningMsg, "an answer longer than any"), 1);
    EXPECT_EQ(log.count("wendle.model", QtWarningMsg, "took longer than"), 0);
}

}  // namespace
