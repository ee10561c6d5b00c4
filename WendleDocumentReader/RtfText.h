#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The plain text of an RTF document, by a small scanner of our own: groups to
// a depth of kDeepestGroup, destinations that hold no text of the document
// (font and colour tables, style sheets, pictures, objects, "\*" groups)
// skipped, \par and \line as line feeds, \tab as a tab, \'hh in the
// document's code page (\ansicpg), \uN as its character with the \ucN
// characters after it skipped. None when the bytes are not RTF or nest too deep.
namespace RtfText {

constexpr int kDeepestGroup = 1000;

std::optional<QString> read(const QByteArray& rtf);

}  // namespace RtfText
