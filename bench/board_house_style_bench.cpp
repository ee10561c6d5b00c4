// The writer's house style against a plain loop over the same phrases and text.
// - HouseStyle::clean and HouseStyle::tellsIn over a 7,000-character answer;
// - HouseStyle::briefParts over a 40,000-character brief;
// each against lower-casing the same text and looking for the same 70 stock
// phrases with QString::contains (goal: at most 5 times the loop);
// - the long inputs a writer or a brief can bring (a run of blank lines to
//   clean, a brief of one huge line to cut, a run of digits in a deliverable,
//   many numbers to check, a list of many lines to merge), each at four times
//   the size against itself (goal: at most 6 times, where work growing with
//   the square of the size is 16).
// Release build; prints the times and the ratios.
#include "WendleCore/Writing/BriefParts.h"
#include "WendleCore/Writing/HouseStyleChecks.h"
#include "WendleCore/Writing/HouseStyleFields.h"
#include "WendleCore/Writing/HouseStyleText.h"

#include "BestTime.h"

#include <cstdio>
#include <functional>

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

// `work(n)` at n and at 4n, the ratio reported against the goal.
void growth(const char* what, qsizetype n, const std::function<qsizetype(qsizetype)>& work) {
    const double small = best(3, [&] { houseSink = houseSink + work(n); });
    const double large = best(3, [&] { houseSink = houseSink + work(4 * n); });
    std::printf("%s: %.3f ms at %lld; %.3f ms at four times; ratio %.2f (goal <= 6)\n", what, small * 1e3,
                static_cast<long long>(n), large * 1e3, large / small);
}

void longInputs() {
    growth("clean of a run of blank lines", 100'000, [](qsizetype n) {
        return HouseStyle::clean(QStringLiteral("Hero film") + QString(n, u'\n') + QStringLiteral("- Stills")).size();
    });
    growth("briefParts of a brief of one line", 2'000'000,
           [](qsizetype n) { return HouseStyle::briefParts(QString(n, u'a'), 6500, 6).size(); });
    growth("isMediaDeliverable of a run of digits", 5'000, [](qsizetype n) {
        return qsizetype(HouseStyle::isMediaDeliverable(QStringLiteral("Cut ") + QString(n, u'7') + QStringLiteral(" sec")));
    });
    const auto numbers = [](qsizetype n) {
        QStringList many;
        for (qsizetype i = 1; i <= n; ++i) many << QString::number(i);
        return many;
    };
    growth("unsupported of many numbers", 12'500, [&](qsizetype n) {
        return HouseStyle::unsupported(numbers(n).join(QStringLiteral(", ")), QStringLiteral("zero")).size();
    });
    const HouseStyle::Field wants = HouseStyle::field(QStringLiteral("wants"), SectionKind::brief);
    growth("merge of a list of many lines", 12'500, [&](qsizetype n) {
        const HouseStyle::BoxAnswers all =
            HouseStyle::merge({{{wants.key, numbers(n).join(QLatin1Char('\n'))}}, {{wants.key, QStringLiteral("7")}}}, {wants});
        return qsizetype(all.size());
    });
}

}  // namespace

int main() {
    longInputs();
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
