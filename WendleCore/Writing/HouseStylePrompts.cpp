/*
 * Builds prompt text by joining strings, and gathers the two studio lists that go into it. voice()
 * and avoidList() turn settings and boards into lists that fit the parameters of the same name in
 * tidyPrompt(), for one box, and briefPrompt(), for several. Both prompts carry the samples as a
 * block between "---" lines and the avoid words as one sentence. The notes or the brief come last,
 * after the instructions, exactly as given.
 */
#include "WendleCore/Writing/HouseStylePrompts.h"

#include "Common/Text.h"
#include "WendleCore/Board/Board.h"
#include "WendleCore/Production/StudioSettings.h"
#include "WendleCore/Writing/WritingChars.h"

namespace wendle::HouseStyle {

namespace {

const QChar kBreak = QLatin1Char('\n');

// The samples between "---" lines, each cut to `length` characters.
QString sampleBlock(const QStringList& samples, qsizetype length) {
    // Each sample brings its own opening "---" and one more closes the block: "a" and "b" give
    // "---\na\n---\nb\n---".
    QStringList cut;
    for (const QString& s : samples) cut.push_back(QStringLiteral("---\n") + Text::firstCharacters(s, length));
    return cut.join(kBreak) + QStringLiteral("\n---");
}

// Both callers test for an empty list first; without that the prompt would say "Never use these
// words: ." with nothing named.
QString avoidLine(const QStringList& avoid) {
    return QStringLiteral("Never use these words: ") + avoid.join(QStringLiteral(", ")) + QLatin1Char('.');
}

bool isAvoidBreak(QChar c) { return c == QLatin1Char(',') || WritingChars::isLineBreak(c.unicode()); }

}  // namespace

QString tidyPrompt(const Field& field, const QString& notes, const QString& project, const QStringList& voice,
                   const QStringList& avoid) {
    QString out = QStringLiteral("Write up the ") + field.label + QStringLiteral(" box of a pre-production board");
    if (!project.isEmpty()) out += QStringLiteral(" for ") + project;
    out += QStringLiteral(".\nShape: ") + field.shape + kBreak;
    const bool goal = field.key == QLatin1String("goal");
    if (goal) {
        out += QStringLiteral("\nHere's how rough notes from a different job became a finished ") + field.label +
               QStringLiteral(". Write yours the same way, with the same structure and confidence, but use none of its "
                              "facts:\n---\n") +
               structure(field.key).value_or(QString()) + QStringLiteral("\n---\n");
    }
    // The studio's first three samples win. Without any, the "goal" box gets no sample block, as
    // the worked example above already shows it a style; other boxes fall back to defaultVoice().
    const QStringList samples = !voice.isEmpty() ? voice.mid(0, 3) : goal ? QStringList{} : defaultVoice();
    if (!samples.isEmpty()) {
        out += QStringLiteral("\nThis is how this studio writes. Match its voice, rhythm and word choice. Never use its "
                              "facts; they're from other jobs:\n") +
               sampleBlock(samples, 600) + kBreak;
    }
    out += field.isList ? QStringLiteral("\nKeep each point short. No sentences.\n")
                        : QStringLiteral("\nWrite full, flowing sentences a client will enjoy reading. Don't just repeat "
                                         "the notes; write them up properly.\n");
    if (!avoid.isEmpty()) out += kBreak + avoidLine(avoid) + kBreak;
    out += QStringLiteral("\nThe rough notes to write up:\n") + notes;
    return out;
}

QString briefPrompt(const QString& brief, const std::vector<Field>& fields, const QStringList& voice,
                    const QStringList& avoid) {
    QString out = QStringLiteral("Read this client brief and fill in the boxes of a pre-production board. Leave a box "
                                 "empty if the brief doesn't cover it.\n\nBoxes:\n");
    QStringList lines;
    for (const Field& f : fields) lines.push_back(QStringLiteral("- ") + f.label + QStringLiteral(": ") + f.shape);
    out += lines.join(kBreak);
    // The fallback holds here even when a goal box is among the fields, because this prompt
    // carries no worked example.
    const QStringList samples = !voice.isEmpty() ? voice.mid(0, 2) : defaultVoice();
    out += QStringLiteral("\n\nThis is how this studio writes. Match its voice, never its facts (they're from other "
                          "jobs):\n") +
           sampleBlock(samples, 500);
    out += QStringLiteral("\nOnly use facts from the brief. If the brief doesn't give a time, length or number, leave it "
                          "out.");
    if (!avoid.isEmpty()) out += QStringLiteral("\n\n") + avoidLine(avoid);
    out += QStringLiteral("\n\nThe brief:\n") + brief;
    return out;
}

QStringList voice(const QString& key, StudioSettings settings, const std::vector<std::shared_ptr<const Board>>& boards,
                  std::optional<QUuid> excluding) {
    QStringList found;
    // Only two line breaks in a row end a sample, so a single break stays inside it. Longer runs
    // leave stray breaks or empty pieces, which the trim and the length test remove.
    for (const QString& piece : settings.voiceSamples.split(QStringLiteral("\n\n"))) {
        const QString sample = WritingChars::trimSpaceAndBreaks(piece);
        if (Text::characterCount(sample) > 40) found.push_back(sample);
    }
    // Boards only fill the places the settings leave: three settings samples leave room for one
    // board text, and four or more skip the boards.
    if (settings.learnFromBoards && found.size() < 4) {
        const QString written = writtenKey(key);
        for (const std::shared_ptr<const Board>& board : boards) {
            if (!board || (excluding && board->id == *excluding)) continue;
            for (const BoardSection& section : board->sections) {
                const auto text = section.text.find(key);
                if (text == section.text.end()) continue;
                const QString sample = WritingChars::trimSpaceAndBreaks(text->second);
                if (Text::characterCount(sample) <= 30) continue;
                const auto last = section.text.find(written);
                // A text equal to what the writer last put there is the model's wording, not the
                // studio's. Both sides are trimmed, so a blank added at an end does not count as a
                // change. A box with no such record counts as the user's own.
                if (last != section.text.end() && Text::same(WritingChars::trimSpaceAndBreaks(last->second), sample))
                    continue;
                found.push_back(sample);
                if (found.size() >= 4) return found;
            }
        }
    }
    // Cuts a longer list from the settings; the board loop stops at four by itself.
    return found.mid(0, 4);
}

QStringList avoidList(const StudioSettings& settings) {
    QStringList out;
    const QString& words = settings.avoidWords;
    qsizetype start = 0;
    // Runs one step past the end, which acts as a closing separator and flushes the last piece:
    // "cheap, very nice" gives "cheap" at the comma and "very nice" at i == size().
    for (qsizetype i = 0; i <= words.size(); ++i) {
        if (i < words.size() && !isAvoidBreak(words[i])) continue;
        const QString piece = WritingChars::trimSpace(words.mid(start, i - start));
        if (!piece.isEmpty()) out.push_back(piece);
        start = i + 1;
    }
    return out;
}

}  // namespace wendle::HouseStyle
