#include "VeskarCore/Media/SonyMediaPro.h"

#include "VeskarCore/Media/CardFiles.h"

#include <QXmlStreamReader>

namespace SonyMediaPro {

Index parse(const QByteArray& bytes) {
    Index index;
    QXmlStreamReader xml(bytes);
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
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
