#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace wendle {

// One ICU regular expression of the writing rules, compiled once and then only
// read: each search makes a matcher of its own, so any thread may use it at the
// same time. A pattern that does not compile finds nothing and replaces nothing.
class WritingRegex {
public:
    explicit WritingRegex(const QString& pattern, bool ignoringCase = false);
    ~WritingRegex();
    WritingRegex(const WritingRegex&) = delete;
    WritingRegex& operator=(const WritingRegex&) = delete;
    WritingRegex(WritingRegex&&) noexcept;

    // "\b", the phrase made literal, "\b".
    static QString wholePhrase(const QString& phrase);

    bool isValid() const { return pattern_ != nullptr; }
    bool foundIn(const QString& text) const;
    // Whether a match is found for which `passOver(start, end)` does not hold.
    bool foundIn(const QString& text, const std::function<bool(qsizetype, qsizetype)>& passOver) const;
    // The text of every non-overlapping match, in order.
    QStringList allIn(const QString& text) const;
    // Every match replaced by `with`, inserted as written.
    QString replacingAll(const QString& text, const QString& with) const;
    // The same, leaving every match for which `keep(start, end)` holds as it is.
    QString replacingAll(const QString& text, const QString& with,
                         const std::function<bool(qsizetype, qsizetype)>& keep) const;
    // The text without a match that starts at its very start.
    QString droppingLeading(const QString& text) const;

private:
    std::unique_ptr<icu::RegexPattern> pattern_;
};

}  // namespace wendle
