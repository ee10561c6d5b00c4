#include "VeskarCore/Media/SonyMediaPro.h"

#include "VeskarCore/Media/CardFiles.h"
#include "VeskarCore/Media/MediaLog.h"

#include <QXmlStreamReader>

namespace SonyMediaPro {

Index parse(const QByteArray& bytes) {
    Index index;
    QXmlStreamReader xml(bytes);
    xml.setNamespaceProcessing(false);
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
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
