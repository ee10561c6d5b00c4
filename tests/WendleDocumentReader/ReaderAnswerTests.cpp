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

}  // namespace
