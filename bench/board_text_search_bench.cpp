// Board search over long texts of mixed scripts, each against a yardstick over
// the same text in the same run: matching a query (folded: decomposed, marks
// dropped, case folded) against only case folding the text and finding the
// folded query in it (goal: at most 10 times; through Qt's own decomposition it
// took about 300 times):
// - a text of 1,000,000 code units mixing accented Latin, Hangul, Cyrillic,
//   Han, Greek and letters with combining marks;
// - the same text with a run of 20,000 combining marks of two classes out of order.
// Release build; prints the times and the ratios.
#include "WendleCore/Board/TextSearch.h"

#include "BestTime.h"

#include <cstdio>

using namespace wendle;

namespace {

volatile std::size_t sink = 0;

void benchMatching(const char* what, const QString& text, int rounds) {
    const TextSearch::Query query(QStringLiteral("Vorführung am Ufer"));  // found nowhere
    const double matching = best(rounds, [&] { sink = sink + std::size_t(query.matches(text)); });
    const double plain = best(rounds, [&] {
        sink = sink + std::size_t(text.toCaseFolded().contains(query.folded()));
    });
    std::printf("%s text of %lld units: matching %.3f ms; case fold and find %.3f ms; ratio %.2f (goal <= 10)\n", what,
                static_cast<long long>(text.size()), matching * 1e3, plain * 1e3, matching / plain);
}

}  // namespace

int main() {
    const QString mixed = QStringLiteral(
        "Caf\u00e9 na pra\u00e7a, \ud55c\uad6d\uc5b4 \uc774\uc57c\uae30, \u043f\u0440\u0438\u043c\u0435\u0440 "
        "\u4e2d\u6587\u5b57, \u03b1\u03b2\u03b3 e\u0301\u0316 \u00fcber \u00c5ngstr\u00f6m. ");
    const QString text = mixed.repeated(1000000 / mixed.size());
    benchMatching("mixed-script", text, 3);
    benchMatching("marked", text + QStringLiteral("\u0301\u0316").repeated(10000), 3);
    return 0;
}
