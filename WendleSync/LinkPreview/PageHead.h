#pragma once
#include "WendleSync/LinkPreview/Found.h"

#include <QByteArrayView>
#include <QString>
#include <QUrl>

namespace wendle::LinkPreview {

// Reads a web page's preview out of its head: the Open Graph, Twitter card
// and description metas, a `link rel="image_src"` and the first `title`.
// A small, forgiving byte scanner, not an HTML parser: it builds no tree, never
// fails, and skips what it cannot make sense of. It reads nothing after the
// first "</head>" (any case), and no tag longer than 4,096 bytes.
class PageHead {
public:
    static constexpr int kTitleLength = 200;
    static constexpr int kDescriptionLength = 400;
    static constexpr int kSiteLength = 80;
    // The most UTF-16 units a character of a cut text may take on average. A
    // reader's character is unbounded (a letter may carry any number of
    // marks, emoji may be joined without end): a hostile title of 200 such
    // would hold the whole page and take the card seconds to lay out.
    static constexpr int kUnitsPerCharacter = 10;
    // The farthest a tag's ">" may lie from its "<".
    static constexpr qsizetype kTagWindow = 4096;

    // The page as UTF-8 bytes (invalid sequences read as U+FFFD) and the
    // page's final address, against which a relative picture address is made
    // absolute. The record's `image` is always missing.
    static Found read(QByteArrayView utf8, const QUrl& page);
    static Found read(const QString& html, const QUrl& page);

    // Character references, one level: the numeric forms and the few names a
    // head uses; anything else stays as written.
    static QString decodeEntities(const QString& text);
    // Text fit for a card's one line: each control character a space, the
    // marks that turn the direction of the text left out, every run of white
    // space one space, trimmed.
    static QString cleanText(const QString& text);
    // References decoded, then cleaned as cleanText does.
    static QString cleanValue(const QString& text);
    // At most `most` characters as a reader counts them (an emoji, a letter
    // with its marks: one), and at most kUnitsPerCharacter times `most` UTF-16
    // units: cut after a whole character, or, when the first one alone is
    // longer, after a whole code point.
    static QString cut(const QString& text, int most);
};

}  // namespace wendle::LinkPreview
