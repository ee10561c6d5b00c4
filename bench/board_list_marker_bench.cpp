// Return at the end of a note's paragraph reads the paragraph's list marker and
// what the next line carries on with: on a paragraph of 2,000,000 characters
// (a long paste) against one of 20, in the same run. Goal: the long paragraph
// costs at most twice the short one, since a marker can only sit at a line's
// start. Release build; prints both times and the ratio.
#include "WendleCore/Board/RichText.h"

#include "BestTime.h"

#include <QString>
#include <cstdio>

using namespace wendle;

namespace {

volatile std::size_t sink = 0;

// Every kind of marker, and none, at the start of `tail`.
double timeLines(const QString& tail) {
    const QString lines[] = {QString::fromUtf8("\u2022 ") + tail, QString::fromUtf8("\u2611 ") + tail,
                             QStringLiteral("12. ") + tail, tail};
    return best(20, [&] {
        for (int round = 0; round < 100; ++round)
            for (const QString& line : lines) {
                sink = sink + (RichText::listMarker(line) ? 1 : 0);
                sink = sink + (RichText::continuation(line) ? 1 : 0);
            }
    });
}

}  // namespace

int main() {
    const double shortLine = timeLines(QString(20, u'w'));
    const double longLine = timeLines(QString(2'000'000, u'w'));
    std::printf("list markers, 400 lines of 20 characters:        %9.3f ms\n", shortLine * 1e3);
    std::printf("list markers, 400 lines of 2,000,000 characters: %9.3f ms\n", longLine * 1e3);
    std::printf("ratio: %.2f (goal: at most 2)\n", longLine / shortLine);
    return 0;
}
