#include "VeskarCore/Media/CameraNames.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "Common/JsonRecord.h"
#include "Common/JsonText.h"
#include "Common/Log.h"
#include "Common/Text.h"
#include "VeskarCore/Media/CameraList.h"
#include "VeskarCore/Media/MediaLog.h"

namespace CameraNames {

namespace {

const QString kSetting = QStringLiteral("cameraNames");

// Names camera folders, so a character a file system or a listing would choke
// on must not come through from card metadata: a slash, a control character, or
// a line or paragraph separator (a line break to anything that splits lines).
QString folderSafe(const QString& model) {
    QString out = model;
    for (QChar& c : out) {
        const QChar::Category kind = c.category();
        if (c == u'/' || kind == QChar::Other_Control || kind == QChar::Separator_Line ||
            kind == QChar::Separator_Paragraph)
            c = u'-';
    }
    return out;
}

// "X B": at least three characters, an ASCII capital last, a space before it.
bool endsWithBodyLetter(const QString& name) {
    if (Text::characterCount(name) < 3) return false;
    const QChar last = name.back();
    return last >= u'A' && last <= u'Z' && name[name.size() - 2] == u' ';
}

}  // namespace

const QHash<QString, QString>& defaults() { return CameraList::folders(); }

QString shortName(const QString& model, const QHash<QString, QString>& overrides) {
    if (auto it = overrides.constFind(model); it != overrides.constEnd()) {
        const QString mine = Text::trimmed(*it);
        if (!mine.isEmpty()) return mine;
    }
    if (auto it = defaults().constFind(model); it != defaults().constEnd()) return *it;
    return folderSafe(model);
}

QHash<QString, QString> overrides(Catalog& catalog) {
    std::optional<QString> text;
    try {
        text = catalog.setting(kSetting);
    } catch (const std::exception&) {
        Log::passedOver(mediaLog(), QStringLiteral("reading the camera names"));
        return {};
    }
    if (!text) return {};
    try {
        QHash<QString, QString> out;
        for (const auto& [model, name] : JsonRecord::get<std::map<QString, QString>>(JsonKit::parsed(text->toStdString())))
            out.insert(model, name);
        return out;
    } catch (const JsonKit::ReadError& e) {
        qCWarning(mediaLog) << "the stored camera names can't be read; none are used:" << e.what();
        return {};
    }
}

void setOverrides(const QHash<QString, QString>& overrides, Catalog& catalog) {
    std::map<QString, QString> kept;
    for (auto it = overrides.constBegin(); it != overrides.constEnd(); ++it) {
        if (!Text::trimmed(it.value()).isEmpty()) kept.emplace(it.key(), it.value());
    }
    catalog.setSetting(kSetting, QString::fromStdString(JsonRecord::put(kept).dump()));
}

std::optional<QString> modelOfFolder(const QString& folder, const QHash<QString, QString>& overrides) {
    const QString base = endsWithBodyLetter(folder) ? folder.left(folder.size() - 2) : folder;
    QHash<QString, QString> table = defaults();
    // Each override as shortName() gives folders its name: trimmed, and a blank one not at all.
    for (auto it = overrides.constBegin(); it != overrides.constEnd(); ++it) {
        const QString mine = Text::trimmed(it.value());
        if (!mine.isEmpty()) table.insert(it.key(), mine);
    }
    std::optional<QString> found;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        if (!Text::sameIgnoringCase(it.value(), base)) continue;
        // Several models may bear the name; take the first in plain order, so the answer never varies.
        if (!found || Text::plainLess(it.key(), *found)) found = it.key();
    }
    return found;
}

std::optional<QString> letterSuffix(const QString& name) {
    if (!endsWithBodyLetter(name)) return std::nullopt;
    return QString(name.back());
}

}  // namespace CameraNames
