// The helper pool's raw pieces, over a real helper (a shell script): a piece
// whose bytes hold line feeds arrives whole as one line with the answer after
// it; a piece announced past the limit, or cut short by the helper's end, is
// no answer, and a fresh copy takes the next request. A line past the pool's
// longest answer is no answer either; a pool made for longer ones takes it.
#include "Common/HelperPool.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr const char* kRawPieceHelper = R"(#!/bin/sh
printf 'ready\n'
while read request; do
    case "$request" in
    split) printf '=7\na\nb\n{c}after\n' ;;
    empty) printf '=0\nafter\n' ;;
    huge) printf '=2000000\n' ;;
    cut) printf '=100\nabc'; exit 0 ;;
    long) head -c 2000000 /dev/zero | tr '\0' 'a'; printf '\n' ;;
    esac
done
)";

// The helper above, written as a program in a folder of the test's own.
class HelperScript : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QFile script(program_);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(kRawPieceHelper);
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QTemporaryDir dir_;
    const QString program_ = dir_.filePath(QStringLiteral("raw-pieces"));
};
using HelperPoolRawPieces = HelperScript;
using HelperPoolAnswers = HelperScript;

TEST_F(HelperPoolRawPieces, ArriveWholeAndBrokenOnesGiveNoAnswer) {
    HelperPool pool(program_, "ready\n", 10, 1);
    const struct {
        const char* request;
        HelperPool::Outcome outcome;
        std::vector<QByteArray> pieces;
    } cases[] = {
        {"split", HelperPool::Outcome::answered, {QByteArray("=a\nb\n{c}")}},
        {"empty", HelperPool::Outcome::answered, {QByteArray("=")}},
        {"huge", HelperPool::Outcome::tooLong, {}},
        {"cut", HelperPool::Outcome::stopped, {}},
        {"split", HelperPool::Outcome::answered, {QByteArray("=a\nb\n{c}")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        std::vector<QByteArray> pieces;
        const HelperPool::Reply reply = pool.ask(QByteArray(c.request) + '\n', {}, [&](const QByteArray& line) {
            if (!line.startsWith('=')) return false;
            pieces.push_back(line);
            return true;
        });
        EXPECT_EQ(reply.outcome, c.outcome);
        EXPECT_EQ(pieces, c.pieces);
        if (c.outcome == HelperPool::Outcome::answered) {
            EXPECT_EQ(reply.line, QByteArray("after"));
        }
    }
    EXPECT_EQ(pool.started(), 3) << "the copies ended by the broken pieces were replaced";
}

TEST_F(HelperPoolAnswers, ALineLongerThanThePoolTakesIsNoAnswer) {
    HelperPool usual(program_, "ready\n", 10, 1);
    EXPECT_EQ(usual.ask("long\n").outcome, HelperPool::Outcome::tooLong);
    HelperPool roomy(program_, "ready\n", 10, 1, 4 << 20);
    const HelperPool::Reply reply = roomy.ask("long\n");
    EXPECT_EQ(reply.outcome, HelperPool::Outcome::answered);
    EXPECT_EQ(reply.line, QByteArray(2'000'000, 'a'));
}

}  // namespace
