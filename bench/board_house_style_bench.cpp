// The writer's house style against a plain loop over the same phrases and text.
// - HouseStyle::clean and HouseStyle::tellsIn over a 7,000-character answer;
// - HouseStyle::briefParts over a 40,000-character brief;
// each against lower-casing the same text and looking for the same 70 stock
// phrases with QString::contains (goal: at most 5 times the loop).
// Release build; prints the times and the ratios.
#include "WendleCore/Writing/BriefParts.h"
#include "WendleCore/Writing/HouseStyleText.h"

#include "BestTime.h"

#include <cstdio>

using namespace wendle;

namespace {

volatile qsizetype houseSink = 0;

// Prose as the model writes it: sentences, a few stock phrases, dashes, bullets.
QString prose(qsizetype length) {
    static const QStringList sentences{
        QStringLiteral("We open in the bakery at four, when the ovens are the only light in the street. "),
        QStringLiteral("The hero film follows the first loaves \u2014 out of the oven, onto the racks, into the van! "),
        QStringLiteral("Moreover, the cut-downs give each product a moment of its own for social. "),
        QStringLiteral("- 3 cut-downs \u00B7 15 s\n"),
        QStringLiteral("Stills are shot on 35mm in order to keep the grain the client loved in the references... "),
        QStringLiteral("It should feel warm, honest and busy, never staged, and we utilize only available light. "),
        QStringLiteral("Call is 6:30 am on Monday; the crew is five, the talent two bakers and the owner.\n"),
    };
    QString out;
    for (qsizetype i = 0; out.size() < length; ++i) out += sentences[i % sentences.size()];
    return out.left(length);
}

// The loop the house style is weighed against: lower-case the text, look for every phrase.
qsizetype plainLoop(const QString& text) {
    const QString lower = text.toLower();
    qsizetype found = 0;
    for (const QString& phrase : HouseStyle::tells()) found += lower.contains(phrase) ? 1 : 0;
    return found;
}

void report(const char* what, double style, double loop) {
    std::printf("%s: %.3f ms; lower-case and contains loop %.3f ms; ratio %.2f (goal <= 5)\n", what, style * 1e3,
                loop * 1e3, style / loop);
}

}  // namespace

int main() {
    const QString answer = prose(7000);
    const QString brief = prose(40000);
    const int runs = 200;

    const double answerStyle = best(runs, [&] {
        const QString cleaned = HouseStyle::clean(answer);
        houseSink = houseSink + cleaned.size() + HouseStyle::tellsIn(cleaned).size();
    });
    const double answerLoop = best(runs, [&] { houseSink = houseSink + plainLoop(answer); });
    report("clean + tellsIn of a 7,000-character answer", answerStyle, answerLoop);

    const double briefStyle = best(runs / 4, [&] { houseSink = houseSink + HouseStyle::briefParts(brief, 6500, 6).size(); });
    const double briefLoop = best(runs / 4, [&] { houseSink = houseSink + plainLoop(brief); });
    report("briefParts of a 40,000-character brief", briefStyle, briefLoop);
    return 0;
}
