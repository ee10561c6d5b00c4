#include "VeskarCore/Media/SonyMediaPro.h"

#include "VeskarCore/Media/CardFiles.h"
#include "VeskarCore/Media/MediaLog.h"

#include <QXmlStreamReader>

namespace SonyMediaPro {

namespace {

// Whether some start tag may hold more than mostAttributes attributes, or the
// file declares attributes of its own (no camera does; the reader checks those
// against each other too) or entities (no camera does either; the reader spells
// each one out in full wherever it is named, so a few hundred kilobytes naming
// one long entity again and again swell to gigabytes). No '<' can stand inside
// a tag, so the '=' signs between one '<' and the next bound the attributes of
// any tag begun there.
// Cameras write UTF-8, and the look below is at its bytes: a file written in
// 16- or 32-bit units (a byte-order mark, or zero bytes in the first four)
// counts as crowded too.
bool crowdedTag(const QByteArray& bytes) {
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE") || bytes.left(4).contains('\0')) return true;
    if (bytes.contains("<!ATTLIST") || bytes.contains("<!ENTITY")) return true;
    int signs = 0;
    for (const char c : bytes) {
        if (c == '<') signs = 0;
        else if (c == '=' && ++signs > mostAttributes) return true;
    }
    return false;
}

}  // namespace

Index parse(const QByteArray& bytes) {
    Index index;
    // The reader checks each attribute of a tag against all before it, so a
    // tag (or a declaration) of a million attributes would hold it for many
    // minutes.
    if (crowdedTag(bytes)) {
        qCWarning(mediaLog) << "a card catalogue with an element of more than" << mostAttributes
                            << "attributes, or that declares attributes or entities, is damaged; it is passed over";
        return index;
    }
    QXmlStreamReader xml(bytes);
    xml.setNamespaceProcessing(false);
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The look above is at UTF-8 bytes, and the reader follows the encoding
        // the file declares: one declared otherwise (UTF-7 spells "<" as
        // "+ADw-") could hide from it what it looks for.
        if (token == QXmlStreamReader::StartDocument && !xml.documentEncoding().isEmpty() &&
            xml.documentEncoding().compare(u"UTF-8", Qt::CaseInsensitive) != 0) {
            qCWarning(mediaLog) << "a card catalogue declared in" << xml.documentEncoding()
                                << "rather than UTF-8 is damaged; it is passed over";
            return Index{};
        }
        if (token == QXmlStreamReader::EndElement) --depth;
        if (token != QXmlStreamReader::StartElement) continue;
        // The reader keeps every open element, so a file of nothing but nested
        // elements costs memory by the depth: refused as damaged.
        if (++depth > deepestNesting) {
            qCWarning(mediaLog) << "a card catalogue nested deeper than" << deepestNesting
                                << "elements is damaged; it is passed over";
            return Index{};
        }
        const QStringView name = xml.qualifiedName();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == u"System") {
            if (attributes.hasAttribute(QStringLiteral("systemKind"))) {
                index.systemKind = CardFiles::fact(attributes.value(QStringLiteral("systemKind")).toString());
            } else {
                index.systemKind.reset();
            }
            continue;
        }
        QStringList* list = nullptr;
        if (name == u"Material") list = &index.materials;
        else if (name == u"Proxy") list = &index.proxies;
        else if (name == u"RelevantInfo") list = &index.related;
        if (!list || !attributes.hasAttribute(QStringLiteral("uri"))) continue;
        QString uri = attributes.value(QStringLiteral("uri")).toString();
        if (uri.startsWith(QStringLiteral("./"))) uri.remove(0, 2);
        list->append(uri);
    }
    return index;
}

}  // namespace SonyMediaPro
