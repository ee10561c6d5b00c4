#pragma once
#include <QByteArray>
#include <QString>

// The plain order of text used by browsing: Unicode scalar values compared one by one
// after canonical composition, case-sensitive. UTF-8 bytes compare in scalar order,
// so the key is the composed text's UTF-8 form.
namespace PlainText {

inline QByteArray key(const QString& s) { return s.normalized(QString::NormalizationForm_C).toUtf8(); }
inline bool less(const QString& a, const QString& b) { return key(a) < key(b); }
// The key of a name for folder listings: lower-cased first.
inline QByteArray lowerKey(const QString& s) { return key(s.toLower()); }

}  // namespace PlainText
