#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <set>

// The checks of a written text against the notes or the brief it was written from.
namespace wendle::HouseStyle {

// The numbers a text mentions, as digits without leading zeros ("07" is "7"),
// with the number words ("three", "forty-five") as their digits.
std::set<QString> numbers(const QString& text);
// The numbers and clock times of the text whose numbers are not all in the
// source, each once, in the order they first occur.
QStringList unsupported(const QString& text, const QString& source);
// The same against the numbers of the source, as `numbers` gives them.
QStringList unsupported(const QString& text, const std::set<QString>& sourceNumbers);
// The first five letters of each content word of the text, each once.
std::set<QString> wordStarts(const QString& text);
// The share (0 to 1) of the text's content words whose first five letters begin
// a content word of the source; 1 when the text has no content words.
double support(const QString& text, const QString& source);
// The same against the word starts of the source, as `wordStarts` gives them.
double support(const QString& text, const std::set<QString>& sourceStarts);
// The warning shown under a filled box, or none when the brief backs the text.
std::optional<QString> checkNote(const QString& text, const QString& source);
// The same against the numbers and word starts of the source, read once for
// many texts (see BriefSupport).
std::optional<QString> checkNote(const QString& text, const std::set<QString>& sourceNumbers,
                                 const std::set<QString>& sourceStarts);

}  // namespace wendle::HouseStyle
