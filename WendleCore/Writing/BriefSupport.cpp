#include "WendleCore/Writing/BriefSupport.h"

#include "WendleCore/Writing/HouseStyleChecks.h"

namespace wendle::HouseStyle {

namespace {

constexpr qsizetype kWindow = qsizetype(1) << 20;

// A window ends just before a blank or a line break: no run of digits, word or
// number phrase ("forty-five") spans one, and the letters on either side of it
// read the same alone as within the whole brief.
qsizetype windowEnd(const QString& brief, qsizetype from) {
    qsizetype end = from + kWindow;
    while (end < brief.size()) {
        const char16_t c = brief.at(end).unicode();
        if (c == u' ' || c == u'\n' || c == u'\r' || c == u'\t') return end;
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
