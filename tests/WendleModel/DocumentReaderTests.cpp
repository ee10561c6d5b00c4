// The document reader program over its pool: hostile documents each give
// none within the limits, and the next request is answered (by a fresh copy
// when one was ended); no copy ever crashes on them.
#include "Support/Documents/DocumentFixtures.h"
#include "Support/LogCatcher.h"
#include "Common/HelperPool.h"
#include "Common/SafeFiles.h"
#include "WendleModel/DocumentCards/HelperDocumentReader.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace wendle;

namespace {

// The version of the kernel's Landlock, 0 where it has none.
long landlockVersion() {
    const long version = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1 /* the version asked */);
    return version > 0 ? version : 0;
}

// Whether the kernel has seccomp, by which the reader makes and reaches no socket.
bool hasSeccomp() { return ::prctl(PR_GET_SECCOMP, 0, 0, 0, 0) >= 0; }

// A stand-in antiword that runs on as one process whose command line names it.
QByteArray hangingAntiword() { return "#!/bin/sh\nexec perl -e 'sleep 600' \"$0\"\n"; }

// A socket listening, never accepting: a connection made to it waits in its
// queue. A TCP port on the loopback, or a named UNIX socket at `path` (as a
// session bus's is).
class Listener {
public:
    Listener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listens(reinterpret_cast<sockaddr*>(&address), size) &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    explicit Listener(const QByteArray& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(path.size()) >= sizeof address.sun_path) return;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        named_ = listens(reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~Listener() {
        if (fd_ >= 0) ::close(fd_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    // The loopback port, or 0.
    int port() const { return port_; }
    bool named() const { return named_; }
    // Whether anything connected since the last look.
    bool reached() const {
        bool reached = false;
        for (int taken; (taken = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; reached = true) ::close(taken);
        return reached;
    }

private:
    bool listens(const sockaddr* address, socklen_t size) const {
        return fd_ >= 0 && ::bind(fd_, address, size) == 0 && ::listen(fd_, 4) == 0;
    }

    int fd_;
    int port_ = 0;
    bool named_ = false;
};

// A stand-in for the reader: a script in `folder` that says it is ready, then
// answers each request by the first of `cases` (shell case patterns) it matches.
QString standInReader(const QTemporaryDir& folder, const char* name, const QByteArray& cases) {
    const QString program = folder.filePath(QString::fromLatin1(name));
    DocumentFixtures::writeFile(program, "#!/bin/sh\nprintf '{\"ready\":\"documents\"}\\n'\n"
                                         "while read request; do\n"
                                         "    case \"$request\" in\n" + cases + "    esac\n"
                                         "done\n");
    EXPECT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    return program;
}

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

TEST(DocumentReaderProgram, AnAntiwordStillRunningEndsWithItsReader) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("antiword"));
    DocumentFixtures::writeFile(program, hangingAntiword());
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString document = folder.filePath(QStringLiteral("old brief.doc"));
    DocumentFixtures::writeFile(document, "old word bytes");

    ::setenv("VESKAR_ANTIWORD", QFile::encodeName(program).constData(), 1);
    HelperDocumentReader reader;
    // The document's card goes away while antiword is still at work: the reader is ended.
    pid_t antiword = 0;
    EXPECT_FALSE(reader.text(document, [&] {
        const std::vector<pid_t> running = DocumentFixtures::processesRunning(program);
        if (!running.empty()) antiword = running.front();
        return antiword > 0;
    }));
    ::unsetenv("VESKAR_ANTIWORD");
    ASSERT_GT(antiword, 0);

    EXPECT_TRUE(DocumentFixtures::endsSoon(antiword)) << "antiword outlived the reader that ran it";
}

// The reader is handed each document open and reads no file by its name: a
// request alone gives none however readable the file it names, and antiword,
// run by the reader, reads its document but no other file of the user's,
// writes none, and reaches no socket: neither a named one (a session bus's)
// nor a port on the loopback.
TEST(DocumentReaderProgram, TheReaderReadsOnlyTheFileItIsHanded) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString letter = folder.filePath(QStringLiteral("letter.rtf"));
    DocumentFixtures::writeFile(letter, "{\\rtf1 Dear client}");
    {
        HelperPool pool(HelperDocumentReader::programPath(), DocumentReaderLine::readyLine(), 30, 1);
        const QByteArray ask = DocumentReaderLine::request({DocumentReaderLine::Request::Kind::text, letter});
        const HelperPool::Reply unhanded = pool.ask(ask);
        ASSERT_EQ(unhanded.outcome, HelperPool::Outcome::answered);
        EXPECT_EQ(unhanded.line, "{\"text\":null}") << "the reader opened the file by its name";
        DocumentReaderLine::Answer pieces;
        const SafeFiles::Fd handed = DocumentReaderLine::openDocument({DocumentReaderLine::Request::Kind::text, letter});
        const HelperPool::Reply reply = pool.ask(ask, {}, [&](const QByteArray& line) { return pieces.hear(line); },
                                                 handed.get());
        ASSERT_EQ(reply.outcome, HelperPool::Outcome::answered);
        EXPECT_EQ(DocumentReaderLine::parseText(reply.line, pieces).value, QStringLiteral("Dear client"));
    }

    // What follows holds where the kernel has Landlock (the files) and seccomp
    // (the sockets); elsewhere the reader runs without those bounds, and says so.
    const long landlock = landlockVersion();
    const bool seccomp = hasSeccomp();
    if (landlock < 1 && !seccomp) GTEST_SKIP() << "this kernel has neither Landlock nor seccomp";
    const Listener listener;
    ASSERT_GT(listener.port(), 0);
    const QByteArray busPath = QFile::encodeName(folder.filePath(QStringLiteral("bus")));
    const Listener bus(busPath);
    ASSERT_TRUE(bus.named());
    const QString secret = folder.filePath(QStringLiteral("secret.txt"));
    DocumentFixtures::writeFile(secret, "the client's bank details");
    const QString escaped = folder.filePath(QStringLiteral("escaped"));
    const QString program = folder.filePath(QStringLiteral("antiword"));
    DocumentFixtures::writeFile(program, "#!/bin/sh\nfor last; do :; done\ncat \"$last\"\n"
                                         "cat '" + QFile::encodeName(secret) + "' 2>/dev/null\n"
                                         "ls '" + QFile::encodeName(folder.path()) + "' 2>/dev/null\n"
                                         "echo wrote > '" + QFile::encodeName(escaped) + "' 2>/dev/null\n"
                                         "cat /etc/hostname 2>/dev/null\n"
                                         "perl -MIO::Socket::INET -e 'IO::Socket::INET->new(\"127.0.0.1:" +
                                             QByteArray::number(listener.port()) + "\") and print \"reached\"'\n"
                                         "perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Peer => \"" + busPath +
                                             "\") and print \"reached the bus\"'\n"
                                         "exit 0\n");
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString document = folder.filePath(QStringLiteral("old brief.doc"));
    DocumentFixtures::writeFile(document, "old word bytes");
    {
        // Run on its own, the stand-in reaches all of it.
        QProcess unbounded;
        unbounded.start(program, {document});
        ASSERT_TRUE(unbounded.waitForFinished(60'000));
        const QByteArray said = unbounded.readAllStandardOutput();
        EXPECT_TRUE(said.contains("the client's bank details") && said.contains("reached the bus")) << said.toStdString();
        EXPECT_TRUE(QFile::remove(escaped));
        EXPECT_TRUE(listener.reached());
        EXPECT_TRUE(bus.reached());
    }
    ::setenv("VESKAR_ANTIWORD", QFile::encodeName(program).constData(), 1);
    HelperDocumentReader reader;
    const auto text = reader.text(document);
    ::unsetenv("VESKAR_ANTIWORD");
    if (landlock >= 1 && seccomp) {
        EXPECT_EQ(text, QStringLiteral("old word bytes"));
    }
    if (landlock >= 1) {
        EXPECT_FALSE(QFile::exists(escaped));
    }
    // No socket is reached where the kernel has seccomp, nor a TCP port from Landlock's fourth version.
    if (seccomp) {
        EXPECT_FALSE(bus.reached()) << "antiword reached a named socket";
    }
    if (landlock >= 4 || seccomp) {
        EXPECT_FALSE(listener.reached()) << "antiword reached a port on the loopback";
    }
    // And the reader, within all its bounds, still reads a real PDF.
    const QString pdf = folder.filePath(QStringLiteral("brief.pdf"));
    DocumentFixtures::writeThreePagePdf(pdf);
    const auto pages = reader.pages(pdf);
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->size(), 3u);
    EXPECT_EQ(reader.text(pdf), QStringLiteral("%1\n%2\n%3").arg(DocumentFixtures::kPdfPageTexts[0],
                                                                 DocumentFixtures::kPdfPageTexts[1],
                                                                 DocumentFixtures::kPdfPageTexts[2]));
}

// A docx is read for its text alone: its members' names, however they climb
// out of a folder, name no file read or written, a zip inside it is never
// opened, and a member inflating past the limit gives none.
TEST(DocumentReaderProgram, ADocxsMemberNamesNeverBecomePaths) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("in/deep")));
    const QString inner = folder.filePath(QStringLiteral("inner.docx"));
    DocumentFixtures::writeInflatingDocx(inner);
    QFile innerFile(inner);
    ASSERT_TRUE(innerFile.open(QIODevice::ReadOnly));
    const QByteArray nested = innerFile.readAll();
    innerFile.remove();
    const QByteArray xml = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                           "<w:body><w:p><w:r><w:t>Shoot at dawn</w:t></w:r></w:p></w:body></w:document>";
    const QByteArray outside = QFile::encodeName(folder.filePath(QStringLiteral("outside.txt")));
    const QString docx = folder.filePath(QStringLiteral("in/deep/climbing.docx"));
    DocumentFixtures::writeZip(docx, {{"../../escaped.txt", "out"},
                                      {"word/../../../escaped.txt", "out"},
                                      {outside, "out"},
                                      {"word/nested.docx", nested},
                                      {"word/document.xml", xml}});
    // 51 MB of one paragraph over and over, a thousandth of that in the zip.
    QByteArray bloated = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    bloated += QByteArray("<w:p/>").repeated(51'000'000 / 6);
    DocumentFixtures::writeZip(folder.filePath(QStringLiteral("bloated.docx")), "word/document.xml",
                               bloated + "</w:body></w:document>");
    ASSERT_LT(QFileInfo(folder.filePath(QStringLiteral("bloated.docx"))).size(), 1'000'000);
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    HelperDocumentReader reader;
    EXPECT_EQ(reader.text(docx), QStringLiteral("Shoot at dawn"));
    EXPECT_FALSE(reader.text(folder.filePath(QStringLiteral("bloated.docx"))));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("in"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"deep"});
    EXPECT_LE(reader.started(), 1) << "no copy ended on them";
}

// A reader that lies (text not UTF-8, a page drawn far larger than asked) or
// crashes is no answer, said in the log as such.
TEST(DocumentReaderProgram, AReaderThatLiesIsNoAnswer) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = standInReader(folder, "lying-reader",
                                          "    *page*) printf '=65536\\n'; head -c 65536 /dev/zero;"
                                          " printf '{\"pixels\":{\"h\":4,\"w\":4096}}\\n' ;;\n"
                                          "    *dies*) printf '=100\\npart'; kill -SEGV $$ ;;\n"
                                          "    *) printf '=3\\nab\\377{\"text\":true}\\n' ;;\n");
    const QString pdf = folder.filePath(QStringLiteral("brief.pdf"));
    DocumentFixtures::writeFile(pdf, DocumentFixtures::pdfOfPages(1));
    HelperDocumentReader reader(program, 30, 1);
    LogCatcher log;
    EXPECT_FALSE(reader.text(pdf));
    EXPECT_FALSE(reader.page(pdf, 0, 100));
    EXPECT_EQ(log.count("wendle.model", QtWarningMsg, "text answer is not well formed"), 1);
    EXPECT_EQ(log.count("wendle.model", QtWarningMsg, "page answer is not well formed"), 1);
    EXPECT_EQ(reader.started(), 1);

    // One that crashes halfway through its answer: none, said as a stop, and a fresh copy for the next.
    const QString dies = folder.filePath(QStringLiteral("dies.pdf"));
    DocumentFixtures::writeFile(dies, "%PDF");
    EXPECT_FALSE(reader.text(dies));
    EXPECT_EQ(log.count("wendle.model", QtWarningMsg, "the reader stopped (signal 11)"), 1);
    EXPECT_FALSE(reader.text(pdf));
    EXPECT_EQ(reader.started(), 2);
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
    const QString program = standInReader(folder, "trickling-reader",
                                          "    *slow*) while :; do printf '=1\\nx'; sleep 0.05; done ;;\n"
                                          "    *) printf '=5\\nplain{\"text\":true}\\n' ;;\n");
    const QString slow = folder.filePath(QStringLiteral("slow.pdf")), plain = folder.filePath(QStringLiteral("plain.pdf"));
    DocumentFixtures::writeFile(slow, "%PDF");
    DocumentFixtures::writeFile(plain, "%PDF");
    HelperDocumentReader reader(program, 1, 1);
    bool gaveUp = false;
    const QDeadlineTimer patience(30'000);
    EXPECT_FALSE(reader.text(slow, [&] { return gaveUp = patience.hasExpired(); }));
    EXPECT_FALSE(gaveUp) << "the reader was not ended";
    EXPECT_EQ(reader.text(plain), QStringLiteral("plain"));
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
    const QString boast = folder.filePath(QStringLiteral("boast.pdf"));
    DocumentFixtures::writeFile(boast, "%PDF");
    HelperDocumentReader reader(program, 30, 1);
    LogCatcher log;
    EXPECT_FALSE(reader.text(boast));
    EXPECT_EQ(log.count("wendle.model", QtWarningMsg, "an answer longer than any"), 1);
    EXPECT_EQ(log.count("wendle.model", QtWarningMsg, "took longer than"), 0);
}

}  // namespace
