// Two copies of a card holding a long pasted text, one decomposed and one
// composed (as a paste and its saved form may be), compared as a board compare
// or an undo step compares them, against a yardstick over the same texts in the
// same run: case folding both (goal: at most 10 times). Qt's own NFC of the
// same texts, the way the cards were compared before, is timed once beside it:
// - 400,000 units of "e" and a combining acute accent;
// - 400,000 units of Hangul written as jamo.
// Release build; prints the times and the ratios.
#include "Common/Text.h"
#include "WendleCore/Board/FreeCard.h"

#include "BestTime.h"

#include <cstdio>

using namespace wendle;

namespace {

volatile std::size_t sink = 0;

void benchCompare(const char* what, const QString& decomposed) {
    FreeCard a, b;
    a.text = decomposed;
    b.text = decomposed.normalized(QString::NormalizationForm_C);
    b.id = a.id;
    const double comparing = best(3, [&] { sink = sink + std::size_t(a == b); });
    const double folding = best(3, [&] { sink = sink + std::size_t(a.text.toCaseFolded() == b.text.toCaseFolded()); });
    const double qt = best(1, [&] { sink = sink + std::size_t(Text::same(a.text, b.text)); });
    std::printf("%s text of %lld units: card compare %.3f ms; case folding both %.3f ms; ratio %.2f (goal <= 10); "
                "Qt's NFC compare %.3f ms (ratio %.2f)\n",
                what, static_cast<long long>(decomposed.size()), comparing * 1e3, folding * 1e3, comparing / folding,
                qt * 1e3, qt / folding);
}

}  // namespace

int main() {
    benchCompare("accented", QStringLiteral("e\u0301").repeated(200000));
    benchCompare("Hangul", QStringLiteral("\u1112\u1161\u11ab\u1100\u1173 ").repeated(80000));
    return 0;
}
