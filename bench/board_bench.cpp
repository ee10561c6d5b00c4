// The board's geometry and shoot days against plain loops over the same data.
// - CardSnap::snap of one card against 5,000 others, against a loop that only
//   takes the nine edge differences of each rectangle (snap runs on every drag
//   step: the goal is at most 3 times the loop and under 1 ms);
// - Tidy::rows of 5,000 cards, against a loop that only reads their frames;
// - ShootDays::entries over 1,000 boards, against matching the same lines with
//   the same patterns compiled once (goal: at most 1.5 times).
// Release build; prints the times and the ratios.
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Layout/Tidy.h"
#include "WendleCore/Production/ShootDays.h"

#include <unicode/regex.h>

#include "BestTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

using namespace wendle;

namespace {

// The timed lambdas add their results here. Writes to a volatile must happen, so the optimiser
// can't discard work whose value nothing else reads.
volatile double sink = 0;

void snapBench() {
    // The fixed seed gives repeated runs of one build the same rectangles, so their times can be
    // compared.
    std::mt19937 random(1);
    std::uniform_real_distribution<double> pos(-20000, 20000), size(40, 400);
    std::vector<Rect> others;
    for (int i = 0; i < 5000; ++i) others.emplace_back(pos(random), pos(random), size(random), size(random));
    const Rect moving(10, 10, 200, 120);
    const double snap = best(200, [&] { sink = sink + CardSnap::snap(moving, others, 3).dx; });
    const double loop = best(200, [&] {
        double m = 1e300;
        // With x 10 and width 200 these are 10, 110 and 210. Set against three positions of each
        // of 5,000 rectangles, that makes 45,000 differences a run, along x alone.
        const double mine[3] = {moving.minX(), moving.midX(), moving.maxX()};
        for (const Rect& r : others) {
            const double theirs[3] = {r.minX(), r.midX(), r.maxX()};
            for (double t : theirs)
                for (double o : mine) m = std::min(m, std::abs(t - o));
        }
        sink = sink + m;
    });
    // best gives seconds, hence the 1e3 to print milliseconds. The goals are printed beside the
    // figures and not enforced.
    std::printf("snap, 1 card against 5,000: %.3f ms; plain loop %.3f ms; ratio %.2f (goal <= 3, under 1 ms)\n",
                snap * 1e3, loop * 1e3, snap / loop);
}

void tidyBench() {
    std::mt19937 random(2);
    std::uniform_real_distribution<double> pos(0, 20000), size(40, 400);
    std::vector<Tidy::Card> cards;
    for (int i = 0; i < 5000; ++i)
        cards.push_back({QUuid::createUuid(), Rect(pos(random), pos(random), size(random), size(random))});
    const double tidy = best(5, [&] { sink = sink + static_cast<double>(Tidy::rows(cards, {160, 0}, 2100, 24, 28).size()); });
    const double loop = best(5, [&] {
        double x = 0;
        // Reading two values of each frame makes this a floor for visiting the cards, with no
        // sorting or placing in it. That is why the ratio is printed without a goal.
        for (const auto& c : cards) x += c.frame.w() + c.frame.minY();
        sink = sink + x;
    });
    std::printf("tidy rows of 5,000 cards: %.3f ms; plain loop %.3f ms; ratio %.1f\n", tidy * 1e3, loop * 1e3,
                tidy / loop);
}

void shootDaysBench() {
    const QTimeZone zone("Europe/London");
    const Date created = Date::fromQDateTime(QDateTime(QDate(2025, 2, 20), QTime(10, 0), zone));
    std::vector<Board> boards;
    QStringList lines;
    // Each board adds three lines, two from its days text and one from its scene, so both sides
    // work on 3,000 lines. The day number 1 + i % 28 runs from 1 to 28 and starts again, which
    // keeps it a real date in any month.
    for (int i = 0; i < 1000; ++i) {
        Board b(QUuid::createUuid(), QStringLiteral("Board %1").arg(i), "", LayoutKind::production, created);
        const QString days = QStringLiteral("Tue %1 March \u2014 Studio A, call 7am\nDay 2: %2/4 \u00B7 Warehouse \u00B7 Call time 06:30")
                                 .arg(1 + i % 28)
                                 .arg(1 + i % 28);
        // The indexes here and on the scene are unchecked: they rely on the production layout
        // starting a board with at least three sections and one scene.
        b.sections[2].text[QStringLiteral("days")] = days;
        b.scenes[0].day = QStringLiteral("%1 May").arg(1 + i % 28);
        lines += days.split(u'\n');
        lines += b.scenes[0].day;
        boards.push_back(std::move(b));
    }
    const double entries = best(3, [&] { sink = sink + static_cast<double>(ShootDays::entries(boards, zone).size()); });

    // The same nine patterns, compiled once, each run over every line.
    const std::string months = "jan|january|feb|february|mar|march|apr|april|may|jun|june|jul|july|aug|august|sep|"
                               "sept|september|oct|october|nov|november|dec|december";
    const std::string weekdays =
        "mon|monday|tue|tues|tuesday|wed|wednesday|thu|thur|thurs|thursday|fri|friday|sat|saturday|sun|sunday";
    // For i = 4 the lines hold "Tue 5 March", "call 7am", "5/4", "Call time 06:30" and "5 May".
    // They give five, three and one matches, nine a board, as a piece of text may match several
    // patterns.
    const std::vector<std::string> texts{
        R"(\b(\d{1,2})(?:st|nd|rd|th)?\s+()" + months + R"()\b\.?(?:,?\s+(\d{4})\b)?)",
        R"(\b()" + months + R"()\b\.?\s+(\d{1,2})(?:st|nd|rd|th)?\b(?:,?\s+(\d{4})\b)?)",
        R"(\b(\d{4})-(\d{1,2})-(\d{1,2})\b)",
        R"(\b(\d{1,2})(?:[/-](\d{1,2})(?:[/-](\d{2,4}))?|\.(\d{1,2})\.(\d{2,4}))\b)",
        R"(\b\d{1,2}(?:[:.]\d{2})?\s?(?:am|pm)\b|\b\d{1,2}:\d{2}\b)",
        R"(\bcall(?:\s*time)?\s*:?\s*(?:\b\d{1,2}(?:[:.]\d{2})?\s?(?:am|pm)\b|\b\d{1,2}:\d{2}\b))",
        R"(\b(?:)" + weekdays + R"()\b\.?,?)",
        R"(\b()" + weekdays + R"()\b\.?,?\s+(?=\d|(?:)" + months + R"()\b))",
        R"((?:\d|\b(?:)" + months + R"())\b\.?\s*[,(]\s*()" + weekdays + R"()\b)",
    };
    // A matcher refers to its pattern, so the patterns are declared first and destroyed last.
    std::vector<std::unique_ptr<icu::RegexPattern>> patterns;
    for (const auto& t : texts) {
        UErrorCode status = U_ZERO_ERROR;
        UParseError where;
        patterns.emplace_back(icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(t), UREGEX_CASE_INSENSITIVE, where, status));
    }
    // One matcher per pattern, reset to each line.
    std::vector<std::unique_ptr<icu::RegexMatcher>> matchers;
    // A matcher keeps a reference to its input and doesn't copy it, so this empty string has to
    // outlive the matchers.
    const icu::UnicodeString nothing;
    for (const auto& p : patterns) {
        UErrorCode status = U_ZERO_ERROR;
        matchers.emplace_back(p->matcher(nothing, status));
    }
    const double matching = best(3, [&] {
        long found = 0;
        for (const QString& line : lines) {
            // This constructor copies the line, so the conversion from QString counts in the
            // yardstick's time.
            const icu::UnicodeString u(reinterpret_cast<const char16_t*>(line.utf16()), static_cast<int32_t>(line.size()));
            for (const auto& m : matchers) {
                // ICU calls do nothing once handed a failed status, so each matcher starts with a
                // fresh one. An error in find returns false and ends the loop.
                UErrorCode status = U_ZERO_ERROR;
                m->reset(u);
                while (m->find(status)) ++found;
            }
        }
        // The matchers still refer to the last line's string, which is gone by now. Pointing them
        // at the empty one leaves no dangling input between runs.
        for (const auto& m : matchers) m->reset(nothing);
        sink = sink + static_cast<double>(found);
    });
    std::printf("shoot days of 1,000 boards: %.1f ms; the patterns alone %.1f ms; ratio %.2f (goal <= 1.5)\n",
                entries * 1e3, matching * 1e3, entries / matching);
}

}  // namespace

// The exit code is 0 whether or not a goal is met, so a miss shows only in the printed figures.
int main() {
    snapBench();
    tidyBench();
    shootDaysBench();
    return 0;
}
