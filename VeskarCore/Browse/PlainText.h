#pragma once
#include "Common/Text.h"

#include <QByteArray>
#include <QString>

// Sort keys for the plain order of text (Text::plainLess), computed once per name:
// UTF-8 bytes of the composed text compare in the order of its scalar values.
namespace PlainText {

inline QByteArray key(const QString& s) { return Text::nfc(s).toUtf8(); }
// The key of a name for folder listings: lower-cased first.
inline QByteArray lowerKey(const QString& s) { return Text::nfc(Text::lower(s)).toUtf8(); }

}  // namespace PlainText
