// The reader's answers as the planning area takes them, over the pool, from a
// stand-in reader (a shell script) that answers wrongly: an answer that never
// stops sending pieces, or sends more than any, ends, is no answer, and a
// fresh copy takes the next request. A text answer longer than the reader ever sends is no answer.
#include "Common/HelperPool.h"
#include "WendleDocumentReader/DocumentReaderLine.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace DocumentReaderLine;

constexpr const char* kWrongReader = R"(#!/bin/sh
printf '{"ready":"documents"}\n'
while read request; do
    case "$request" in
    *endless*) while :; do printf '=0\n'; done ;;
    *broken*)
        # One piece more than any answer holds, then the rest of the answer
        # only once the next request is in.
        i=0; while [ $i -lt 1026 ]; do printf '=0\n'; i=$((i+1)); done
        read next; printf '{"text":true}\n' ;;
    *) printf '{"text":null}\n' ;;
    esac
done
)";

class ReaderAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QFile script(program_);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(kWrongReader);
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // The text answer as the planning area's reader asks for it; the wait is
    // given up after a minute, which no answer here should come near.
    Parsed<QString> text(HelperPool& pool, const QString& path, bool& gaveUp) {
        Answer pieces;
        const QDeadlineTimer minute(60'000);
        const HelperPool::Reply reply =
            pool.ask(request({Request::Kind::text, path}), [&] { return minute.hasExpired(); },
                     [&pieces](const QByteArray& line) { return pieces.hear(line); });
        gaveUp = reply.outcome == HelperPool::Outcome::abandoned;
        if (reply.outcome != HelperPool::Outcome::answered) return {};
        return parseText(reply.line, pieces);
    }

    QTemporaryDir dir_;
    const QString program_ = dir_.filePath(QStringLiteral("wrong-reader"));
};

TEST_F(ReaderAnswers, PiecesWithoutEndAreNoAnswerAndTheNextIsRead) {
    HelperPool pool(program_, readyLine(), 10, 1);
    bool gaveUp = false;
    const Parsed<QString> endless = text(pool, QStringLiteral("/brief/endless.pdf"), gaveUp);
    EXPECT_FALSE(gaveUp) << "the answer never ended";
    EXPECT_FALSE(endless.wellFormed);
    EXPECT_FALSE(endless.value);

    const Parsed<QString> next = text(pool, QStringLiteral("/brief/plain.pdf"), gaveUp);
    EXPECT_FALSE(gaveUp);
    EXPECT_TRUE(next.wellFormed);
    EXPECT_FALSE(next.value);
    EXPECT_EQ(pool.started(), 2) << "the copy that kept sending was ended";
}

// The reader sends at most kMostCharacters characters of text: an answer with
// more is not taken, however it came.
TEST(ReaderTextAnswers, TextPastTheReadersLimitIsNoAnswer) {
    const auto parsed = [](const QByteArray& payload) {
        Answer pieces;
        for (qsizetype at = 0; at < payload.size(); at += 512 * 1024) pieces.take('=' + payload.mid(at, 512 * 1024));
        return parseText("{\"text\":true}", pieces);
    };
    const QByteArray most(kMostCharacters, 'x');
    const Parsed<QString> full = parsed(most);
    EXPECT_TRUE(full.wellFormed);
    EXPECT_EQ(full.value, QString(kMostCharacters, u'x'));
    const QByteArray wide = QString(kMostCharacters, QChar(0x20ac)).toUtf8();  // three bytes a character
    EXPECT_EQ(parsed(wide).value, QString(kMostCharacters, QChar(0x20ac)));

    for (const QByteArray& over : {most + 'x', wide + 'x', QByteArray(3 * kMostCharacters + 1, '\xff')}) {
        const Parsed<QString> text = parsed(over);
        EXPECT_FALSE(text.wellFormed) << over.size();
        EXPECT_FALSE(text.value);
    }
}

// The rest of a broken answer is never taken for the next request's answer:
// the copy is ended, and a fresh one answers the next request.
TEST_F(ReaderAnswers, TheRestOfABrokenAnswerIsNotTheNextAnswer) {
    HelperPool pool(program_, readyLine(), 10, 1);
    bool gaveUp = false;
    const Parsed<QString> broken = text(pool, QStringLiteral("/brief/broken.pdf"), gaveUp);
    EXPECT_FALSE(gaveUp);
    EXPECT_FALSE(broken.wellFormed);

    const Parsed<QString> next = text(pool, QStringLiteral("/brief/plain.pdf"), gaveUp);
    EXPECT_FALSE(gaveUp);
    EXPECT_TRUE(next.wellFormed);
    EXPECT_FALSE(next.value) << "the answer is the plain document's own";
    EXPECT_EQ(pool.started(), 2) << "the copy whose answer broke was ended";
}

// The payload as the reader sends it, in pieces, into an answer of at most `most` bytes.
Answer answerOf(const QByteArray& payload, qsizetype most = 2 * kLongestFile) {
    Answer pieces(most);
    for (qsizetype at = 0; at < payload.size(); at += 512 * 1024) pieces.take('=' + payload.mid(at, 512 * 1024));
    return pieces;
}

// Each kind of answer is bounded by what the reader could send for its
// request: a text, pages or page answer past that breaks as it comes in,
// before the planning area holds it.
TEST(ReaderAnswerBounds, EachKindStopsAtTheMostItsRequestCouldBring) {
    const struct {
        Request request;
        qsizetype most;
    } cases[] = {{{Request::Kind::text, "/a.pdf"}, 3 * kMostCharacters},
                 {{Request::Kind::pages, "/a.pdf"}, kLongestPagesAnswer},
                 {{Request::Kind::page, "/a.pdf", 0, 100}, 100 * 400 * 4},
                 {{Request::Kind::page, "/a.pdf", 0, kWidestPage}, qsizetype(kWidestPage) * kTallestPage * 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.most);
        EXPECT_EQ(longestAnswer(c.request), c.most);
        Answer pieces(longestAnswer(c.request));
        const QByteArray piece = '=' + QByteArray(512 * 1024, 'x');
        qsizetype taken = 0;
        while (pieces.take(piece)) taken += piece.size() - 1;
        EXPECT_TRUE(pieces.broken());
        EXPECT_LE(taken, c.most);
        EXPECT_GT(taken + 512 * 1024, c.most);
    }
}

// What a reader that lies may send, each refused as not well formed.
TEST(ReaderAnswerBounds, TextNotUtf8PagesOutOfBoundsAndPagesLargerThanAskedAreRefused) {
    for (const QByteArray& text : {QByteArray("brief \xff"), QByteArray("cut \xe2\x82"), QByteArray("\xed\xa0\x80 half")}) {
        const Parsed<QString> parsed = parseText("{\"text\":true}", answerOf(text));
        EXPECT_FALSE(parsed.wellFormed) << text.toHex().toStdString();
        EXPECT_FALSE(parsed.value);
    }
    EXPECT_EQ(parseText("{\"text\":true}", answerOf("Caf\xc3\xa9")).value, QStringLiteral("Caf\u00e9"));

    const QByteArray oneLink = R"({"x":1,"y":2,"w":3,"h":4,"url":")" + QByteArray(1000, 'a') + R"("})";
    QByteArray manyLinks = "[{\"w\":10,\"h\":10,\"links\":[" + oneLink;
    for (qsizetype n = 1; n * 1100 <= kMostLinkCharacters; ++n) manyLinks += ',' + oneLink;
    manyLinks += "]}]";
    QByteArray manyPages = "[";
    for (int i = 0; i <= kMostPages; ++i) manyPages += QByteArray(i ? "," : "") + R"({"w":10,"h":10,"links":[]})";
    manyPages += "]";
    const struct {
        const char* what;
        QByteArray payload;
        bool wellFormed;
    } pages[] = {
        {"a page", R"([{"w":595,"h":842,"links":[{"x":1,"y":2,"w":3,"h":4,"url":"https://a.example"}]}])", true},
        {"no side", R"([{"w":0,"h":842,"links":[]}])", false},
        {"a side below none", R"([{"w":595,"h":-1,"links":[]}])", false},
        {"a side past any", R"([{"w":595,"h":1000001,"links":[]}])", false},
        {"a side past any number", R"([{"w":1e999,"h":842,"links":[]}])", false},
        {"a link past any number", R"([{"w":595,"h":842,"links":[{"x":-1e999,"y":2,"w":3,"h":4,"url":"u"}]}])", false},
        {"more pages than any", manyPages, false},
        {"more link characters than any", manyLinks, false},
    };
    for (const auto& c : pages) {
        SCOPED_TRACE(c.what);
        const Parsed<Pages> parsed = parsePages("{\"pages\":true}", answerOf(c.payload));
        EXPECT_EQ(parsed.wellFormed, c.wellFormed);
        EXPECT_EQ(bool(parsed.value), c.wellFormed);
    }

    // A page drawn wider than it was asked for, or taller than four widths.
    const auto page = [](int w, int h, int asked) {
        return parsePage("{\"pixels\":{\"h\":" + QByteArray::number(h) + ",\"w\":" + QByteArray::number(w) + "}}",
                         answerOf(QByteArray(qsizetype(w) * h * 4, '\x7f')), asked);
    };
    EXPECT_TRUE(page(100, 400, 100).value);
    EXPECT_EQ(page(100, 400, 100).value->pixel(99, 399), 0xff7f7f7fu);
    EXPECT_FALSE(page(101, 10, 100).wellFormed);
    EXPECT_FALSE(page(100, 401, 100).wellFormed);
}

}  // namespace
