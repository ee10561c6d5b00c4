#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The plain text of the word-processor documents that are zips of XML: Word's
// docx (word/document.xml) and OpenDocument's odt (content.xml). The one
// member is inflated to at most kLongestMember bytes and read with
// QXmlStreamReader, which expands no entities here (a document type
// declaration is refused): paragraphs and line breaks become line feeds, tabs
// are kept.
namespace ZipXmlText {

constexpr qint64 kLongestMember = 50LL * 1000 * 1000;

enum class Format { docx, odt };

// None when the zip, its member or its XML cannot be read, or the member inflates past the limit.
std::optional<QString> read(const QByteArray& zip, Format format);
// The text of the member's XML itself.
std::optional<QString> textOfXml(const QByteArray& xml, Format format);
// The member's bytes, at most `most` of them: none when it has more.
std::optional<QByteArray> member(const QByteArray& zip, const char* name, qint64 most);

}  // namespace ZipXmlText
