/*
 * Says what each box of a document asks for and brings the text written for it into that form.
 * `field` turns a key, or failing that the kind of section, into a label, an instruction and a
 * list flag; `shape` then reads the key and the flag of that same field to choose how the text is
 * tidied. The tone becomes one line of at most five pieces, a list box becomes one capitalised
 * item per line, and other text is returned unchanged. The sample texts for the goal and the voice
 * stand here as well. Nothing is kept between calls but constant tables.
 */
#include "WendleCore/Writing/HouseStyleFields.h"

#include "Common/Text.h"
#include "WendleCore/Writing/HouseStyleText.h"
#include "WendleCore/Writing/WritingChars.h"

#include <array>

namespace wendle::HouseStyle {

namespace {

// A row of the tables below, holding plain pointers to string literals. These live as long as the
// program, so a row can be copied and returned freely.
struct BoxRow {
    const char* label;
    bool isList;
    const char* shape;
};

QString goalShape() {
    return QStringList{
        QStringLiteral("A short overview of the project that sells it to the client, three or four sentences at most."),
        QStringLiteral("Start with a strong verb (Create, Launch, Capture): what we'll make, for whom, and the idea behind "
                       "it. Then what the campaign includes, if the notes say, and how it should feel."),
        QStringLiteral("It's an overview, not a treatment: don't walk through the shots or scenes, and don't add imagery the "
                       "notes don't give."),
        QStringLiteral("Rephrase the notes in polished words rather than copying them. Capitalise names and brands properly."),
    }.join(QLatin1Char('\n'));
}

Field fieldOfRow(const QString& key, const BoxRow& row) {
    return Field{key, QString::fromUtf8(row.label), QString::fromUtf8(row.shape), row.isList};
}

std::optional<Field> fieldByKey(const QString& key) {
    static const std::array<std::pair<const char*, BoxRow>, 8> rows{{
        {"deliverables",
         {"Deliverables", true,
          "Only the videos and photos the client will get (hero film, cut-downs, reels, stills): never props, kit, food, "
          "furniture, wardrobe or places. Short dot points, two to six words each, one item per point: the thing, then "
          "its length or aspect ratios after \u00B7 if the notes give them. No sentences."}},
        {"wants",
         {"What the client wants", true,
          "Short dot points, two to six words each: the look, people, product and must-haves the client asked for. No "
          "sentences."}},
        {"location", {"Locations", true, "One place per line. Add a short note after \u00B7 only if the notes give one."}},
        {"days",
         {"Shoot days", true,
          "One day per line: the weekday and date as written in the notes, then \u00B7 call and the time only if the "
          "notes give a time."}},
        {"tone", {"Tone & emotion", false, "Three to five words or short phrases from the notes, separated by \u00B7 "}},
        {"talent", {"Talent", true, "One person per line: name \u00B7 role. Only people named in the notes."}},
        {"kit", {"Kit", true, "One item per line, named as in the notes: wardrobe, props and product."}},
        {"cover", {"Title", false, "One short line: project name, client and month, as given."}},
    }};
    // The goal stands outside the table because its shape is put together from several lines. Keys
    // are matched exactly, letter case included.
    if (key == QLatin1String("goal")) return Field{key, QStringLiteral("Goal"), goalShape(), false};
    for (const auto& [name, row] : rows) {
        if (key == QLatin1String(name)) return fieldOfRow(key, row);
    }
    return std::nullopt;
}

// Reached only for a key that `fieldByKey` does not know. A kind without a case of its own gets
// the "Notes" row, so there is a row for any kind.
BoxRow rowOfKind(SectionKind kind) {
    switch (kind) {
    case SectionKind::idea:
        return {"The idea", false, "Two or three full sentences that sell the idea, written as the studio using \"we\"."};
    case SectionKind::approach:
        return {"Approach", false, "A short paragraph of full sentences on camera, light and edit."};
    case SectionKind::nextSteps: return {"Next steps", true, "One step per line, with when only if the notes say."};
    case SectionKind::beats: return {"Story beats", true, "One beat per line, numbered, a line each."};
    case SectionKind::hooks: return {"Hooks", true, "One hook per line: the first second that stops the scroll."};
    case SectionKind::captions:
        return {"Captions", true, "One caption per line, short, no hashtags unless they're in the notes."};
    default: return {"Notes", false, "A short paragraph of full sentences."};
    }
}

QString toneLine(const QString& text) {
    QStringList kept, seen;
    // The tone is one line: the pieces end at every line break, the CR of a CRLF too.
    for (const QString& raw : WritingChars::splitAtAny(text, QStringLiteral("\u00B7,\n\r\v\f\u0085\u2028\u2029"))) {
        const QString piece = WritingChars::trimSpace(raw);
        if (piece.isEmpty()) continue;
        const QString lower = piece.toLower();
        if (seen.contains(lower)) continue;
        seen.push_back(lower);
        kept.push_back(piece);
        // Counted after blanks and repeats are skipped, so these do not use up the five places;
        // later pieces are dropped.
        if (kept.size() == 5) break;
    }
    return kept.join(QStringLiteral(" \u00B7 "));
}

bool isFullStopOrSpace(char32_t c) { return c == U'.' || WritingChars::isWhitespace(c); }

QStringList splitAtText(const QStringList& pieces, const QString& at) {
    QStringList out;
    for (const QString& p : pieces) out.append(p.split(at));
    return out;
}

QString listLines(const QString& text) {
    QStringList lines;
    // A line break means the text is already a list, so its lines are taken as they are and a
    // comma or semicolon inside an item does not split it.
    if (text.contains(QLatin1Char('\n'))) {
        lines = text.split(QLatin1Char('\n'));
    } else {
        // The stop and the comma split only with a blank after them, which keeps "2.5" and "1,000"
        // whole. "Hero film; 3 reels, stills." gives three pieces, and the trim below takes the
        // blanks and the last full stop off their ends.
        QStringList pieces = splitAtText(splitAtText(text.split(QLatin1Char(';')), QStringLiteral(". ")), QStringLiteral(", "));
        for (const QString& p : pieces) {
            const QString t = WritingChars::trimWhere(p, isFullStopOrSpace);
            if (!t.isEmpty()) lines.push_back(t);
        }
        // One piece or none is not a list, so the whole text, trimmed at its ends, goes on as a
        // single line.
        if (lines.size() <= 1) lines = QStringList{WritingChars::trimWhere(text, isFullStopOrSpace)};
    }
    QStringList kept;
    for (const QString& line : lines) {
        const QString tidy = tidyLine(line);
        if (!tidy.isEmpty()) kept.push_back(tidy);
    }
    return kept.join(QLatin1Char('\n'));
}

QString capitalisedLines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        const QString first = Text::firstCharacters(line, 1);
        line = first.toUpper() + line.mid(first.size());
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// A known key wins over the section: "kit" is the Kit box in any section. An unknown key takes its
// label and shape from the section but keeps its own name in the field.
Field field(const QString& key, SectionKind section) {
    if (std::optional<Field> byKey = fieldByKey(key)) return *byKey;
    return fieldOfRow(key, rowOfKind(section));
}

// A worked example, rough notes on the first line and the finished goal on the second, given for
// the goal alone.
std::optional<QString> structure(const QString& key) {
    if (key != QLatin1String("goal")) return std::nullopt;
    return QStringLiteral(
               "Rough notes: ferro bakery new city store w laneway supply. idea - best things start early. bakers at 4am, "
               "ovens, first customers. hero film + iphone bts + 35mm stills. warm honest busy") +
           QLatin1Char('\n') +
           QStringLiteral(
               "Goal: Create a bold launch film for Ferro Bakery's first city store, in collaboration with Laneway Supply, "
               "built around the idea that the best things start early. The campaign will be led by a hero film, "
               "supported by behind-the-scenes content on iPhone and 35mm stills. It should feel warm, honest and full "
               "of life, delivering a launch people remember.");
}

const QStringList& defaultVoice() {
    static const QStringList samples{QStringLiteral(
        "A short film for Ferro Bakery's new sourdough. We start in the dark kitchen at 4 am, flour in the air, then "
        "follow the first loaves out onto the street as the neighbourhood wakes up. It should feel warm, quiet and real. "
        "Nothing staged.")};
    return samples;
}

// The prefix keeps this key apart from the box's own: "goal" gives "_written_goal", which none of
// the keys above equals.
QString writtenKey(const QString& key) { return QStringLiteral("_written_") + key; }

// The tone is picked out by its key first, because its field is not a list and would otherwise
// come back untouched. Capitals are set after the split, so that each item gets one: "hero film;
// stills" becomes "Hero film" and "Stills" on two lines.
QString shape(const QString& text, const Field& field) {
    if (field.key == QLatin1String("tone")) return toneLine(text);
    if (field.isList) return capitalisedLines(listLines(text));
    return text;
}

}  // namespace wendle::HouseStyle
