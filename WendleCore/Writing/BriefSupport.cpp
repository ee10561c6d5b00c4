#include "WendleCore/Writing/BriefSupport.h"

#include "WendleCore/Writing/HouseStyleChecks.h"
#include "WendleCore/Writing/WritingChars.h"

namespace wendle::HouseStyle {

namespace {

constexpr qsizetype kWindow = qsizetype(1) << 20;

// Where a window may end: just before whitespace, a line break or a sentence's
// punctuation (Latin or CJK, whose text has no blanks). No run of digits, word
// or number phrase ("forty-five") spans one, and the letters on either side of
// it read the same alone as within the whole brief.
bool endsWindow(char16_t c) {
    static const QString stops = QStringLiteral(".,;:!?\u3001\u3002\uFF01\uFF0C\uFF1A\uFF1B\uFF1F");
    return WritingChars::isWhitespaceOrBreak(c) || stops.contains(QChar(c));
}

qsizetype windowEnd(const QString& brief, qsizetype from) {
    qsizetype end = from + kWindow;
    while (end < brief.size()) {
        if (endsWindow(brief.at(end).unicode())) return end;
        ++end;
    }
    return brief.size();
}

}  // namespace

BriefSupport::BriefSupport(const QString& brief, const std::function<bool()>& stopped) {
    for (qsizetype from = 0; from < brief.size();) {
        if (stopped && stopped()) {
            stopped_ = true;
            return;
        }
        const qsizetype end = windowEnd(brief, from);
        const QString window = brief.mid(from, end - from);
        numbers_.merge(HouseStyle::numbers(window));
        starts_.merge(HouseStyle::wordStarts(window));
        from = end;
    }
}

std::optional<QString> BriefSupport::noteFor(const QString& text) const { return checkNote(text, numbers_, starts_); }

}  // namespace wendle::HouseStyle
