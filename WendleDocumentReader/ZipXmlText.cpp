/*
 * Gets plain text out of docx and odt files in two steps. First member inflates one named file of
 * the zip into memory under a byte limit, then textOfXml walks its XML as a stream and writes
 * text, tabs, spaces and line feeds as the elements come. The two formats share that walk and
 * differ in the namespace, in the table that maps element names to an XmlMark, and in which
 * elements let character data through.
 */
#include "WendleDocumentReader/ZipXmlText.h"

#include "WendleDocumentReader/DocumentReaderLine.h"

#include <QXmlStreamReader>
#include <zip.h>

#include <memory>

namespace ZipXmlText {

namespace {

constexpr const char* kWordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kOdtTextNamespace = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

struct ZipArchiveCloser {
    // Discarding closes the archive without writing anything back.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// What one element of the document means for its plain text.
enum class XmlMark { none, paragraph, text, tab, lineBreak, spaces };

XmlMark docxMark(QStringView name) {
    if (name == u"p") return XmlMark::paragraph;
    if (name == u"t") return XmlMark::text;
    if (name == u"tab") return XmlMark::tab;
    if (name == u"br" || name == u"cr") return XmlMark::lineBreak;
    return XmlMark::none;
}

XmlMark odtMark(QStringView name) {
    if (name == u"p" || name == u"h") return XmlMark::paragraph;
    if (name == u"tab") return XmlMark::tab;
    if (name == u"line-break") return XmlMark::lineBreak;
    if (name == u"s") return XmlMark::spaces;
    return XmlMark::none;
}

}  // namespace

std::optional<QByteArray> member(const QByteArray& zip, const char* name, qint64 most) {
    zip_error_t error;
    zip_error_init(&error);
    // The zero leaves the bytes with the caller: libzip reads them in place, so zip must stay
    // alive until the archive is closed.
    zip_source_t* source = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    std::unique_ptr<zip_t, ZipArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        // Opening takes over the source only when it succeeds; after a failure it is still ours to
        // free.
        zip_source_free(source);
        return std::nullopt;
    }
    const zip_int64_t index = zip_name_locate(archive.get(), name, 0);
    if (index < 0) return std::nullopt;
    // Declared after the archive, so it is closed first, while the archive still exists.
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive.get(), zip_uint64_t(index), 0));
    if (!file) return std::nullopt;
    QByteArray out;
    char chunk[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), chunk, sizeof chunk);
        if (n < 0) return std::nullopt;
        if (n == 0) return out;
        // Counts the bytes really inflated and checks before appending, so out never grows past
        // the limit. Exactly `most` bytes still pass.
        if (out.size() + n > most) return std::nullopt;
        out.append(chunk, qsizetype(n));
    }
}

std::optional<QString> textOfXml(const QByteArray& xml, Format format) {
    QXmlStreamReader reader(xml);
    const QString textNamespace = QString::fromLatin1(format == Format::docx ? kWordNamespace : kOdtTextNamespace);
    QString out;
    int inText = 0;       // docx: inside w:t
    int inParagraph = 0;  // odt: inside text:p or text:h
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return std::nullopt;  // no entity of a document's own is ever expanded
        case QXmlStreamReader::StartElement: {
            // Other vocabularies in the same document use the same short names, such as the p and
            // t of drawings; only the word processor's own count.
            if (reader.namespaceUri() != textNamespace) break;
            const XmlMark mark = format == Format::docx ? docxMark(reader.name()) : odtMark(reader.name());
            if (mark == XmlMark::text) ++inText;
            if (mark == XmlMark::paragraph) ++inParagraph;
            if (mark == XmlMark::tab) out += u'\t';
            if (mark == XmlMark::lineBreak) out += u'\n';
            if (mark == XmlMark::spaces) {
                // A missing count reads as 0 and becomes one space, 3 gives three, and the upper
                // bound keeps a huge number from filling memory.
                const int count = reader.attributes().value(textNamespace, QStringLiteral("c")).toInt();
                out += QString(std::clamp(count, 1, 1000), u' ');
            }
            break;
        }
        case QXmlStreamReader::EndElement: {
            if (reader.namespaceUri() != textNamespace) break;
            const XmlMark mark = format == Format::docx ? docxMark(reader.name()) : odtMark(reader.name());
            if (mark == XmlMark::text) --inText;
            if (mark == XmlMark::paragraph) {
                --inParagraph;
                out += u'\n';
            }
            break;
        }
        case QXmlStreamReader::Characters:
            // Word's text counts only inside t, so field codes and deleted text, which have
            // elements of their own, stay out. In odt all text within a paragraph counts, spans
            // included, but not the white space between paragraphs.
            if (format == Format::docx ? inText > 0 : inParagraph > 0) out += reader.text();
            break;
        case QXmlStreamReader::EntityReference:
            return std::nullopt;
        default:
            break;
        }
        // Outside the switch, so this leaves the loop.
        if (out.size() > DocumentReaderLine::kMostCharacters) break;
    }
    // Broken XML gives none, unless enough text was already read to fill the answer.
    if (reader.hasError() && out.size() <= DocumentReaderLine::kMostCharacters) return std::nullopt;
    // Each paragraph ends with a line feed: two paragraphs a and b give "a\nb\n", and the last one
    // goes.
    if (out.endsWith(u'\n')) out.chop(1);
    return out.left(DocumentReaderLine::kMostCharacters);
}

std::optional<QString> read(const QByteArray& zip, Format format) {
    const auto xml = member(zip, format == Format::docx ? "word/document.xml" : "content.xml", kLongestMember);
    if (!xml) return std::nullopt;
    return textOfXml(*xml, format);
}

}  // namespace ZipXmlText
