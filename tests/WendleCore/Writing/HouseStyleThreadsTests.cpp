/*
 * Runs the text clean-up, tell search, number check and brief splitting on eight threads at once
 * and compares the results with a single-threaded run. The threads wait for each other before
 * starting, so their first calls overlap, and the single run comes last so that it does not
 * prepare any shared tables for them. Each thread then repeats the work to show that its answers
 * stay the same.
 */
#include "WendleCore/Writing/BriefParts.h"
#include "WendleCore/Writing/HouseStyleChecks.h"
#include "WendleCore/Writing/HouseStyleText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace wendle;

namespace {

struct ThreadAnswers {
    std::vector<QString> cleaned;
    std::vector<QStringList> tells;
    std::vector<std::optional<QString>> notes;
    std::vector<QStringList> parts;
    // Compares the four lists element by element, so one differing answer makes two runs unequal.
    bool operator==(const ThreadAnswers&) const = default;
};

const std::vector<QString>& threadTexts() {
    static const std::vector<QString> texts{
        QStringLiteral("Sure! We utilize a seamless, vibrant journey \u2014 call at 9:30 and 10..."),
        QStringLiteral("Here's the goal: **Launch** the bakery at dawn, moreover, with three stunning films!"),
        QStringLiteral("- Hero film \u00B7 60 s\n- 3 cut-downs\n\u2022 Catering for 20"),
        QStringLiteral("\u201CIn today's fast-paced world, it's not just a film: 4K, 9:16, 99999999999999999999\u201D"),
    };
    return texts;
}

ThreadAnswers answerAll(const std::vector<QString>& texts) {
    const QString source = QStringLiteral("bakery launch at dawn, three films, call 9:30, 4k, 9:16");
    ThreadAnswers out;
    for (const QString& t : texts) {
        out.cleaned.push_back(HouseStyle::clean(t));
        out.tells.push_back(HouseStyle::tellsIn(t, {QStringLiteral("bakery"), QStringLiteral("Dawn")}));
        // Checks the cleaned text just added above, so the clean-up has to be stored first.
        out.notes.push_back(HouseStyle::checkNote(out.cleaned.back(), source));
        out.parts.push_back(HouseStyle::briefParts(t.repeated(40), 300, 6));
    }
    return out;
}

// Eight threads making their first use of the tables and patterns together,
// then over and over, answer as one thread does alone.
TEST(HouseStyleThreads, EightThreadsAtOnceGiveTheSingleThreadAnswers) {
    std::vector<ThreadAnswers> first(8);
    // Whole ints, not bools: a vector of bool packs its elements into shared bytes, and threads
    // writing neighbouring ones would race. Both vectors have their full size before any thread
    // starts, so no write moves them.
    std::vector<int> steady(8, 0);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < first.size(); ++i) {
        // The index is copied because the loop goes on changing it while the thread runs.
        threads.emplace_back([&, i] {
            // Each thread reports in and waits for all eight. The count in the wait must match the
            // size of the vectors, since with fewer threads the wait would not end.
            ++ready;
            while (ready.load() < 8) std::this_thread::yield();
            first[i] = answerAll(threadTexts());
            steady[i] = 1;
            for (int round = 0; round < 20; ++round) {
                if (!(answerAll(threadTexts()) == first[i])) steady[i] = 0;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    const ThreadAnswers alone = answerAll(threadTexts());
    EXPECT_EQ(alone.cleaned[0], QStringLiteral("We use a seamless, vibrant journey, call at 9:30 and 10."));
    EXPECT_EQ(alone.notes[0], QStringLiteral("Check: 10 isn't in the brief"));
    // The search runs on the raw text, so "utilize" is found here although the cleaned text above
    // already says "use".
    EXPECT_EQ(alone.tells[0], (QStringList{QStringLiteral("seamless"), QStringLiteral("journey"), QStringLiteral("vibrant"),
                                           QStringLiteral("utilize")}));
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(first[i] == alone) << "thread " << i;
        EXPECT_EQ(steady[i], 1) << "thread " << i;
    }
}

}  // namespace
