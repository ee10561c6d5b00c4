/*
 * Looks a key up in the environment first and then in a table built once, on first use. string()
 * and boolean() both go through value() and keep the result only when it holds their own kind. The
 * environment is read at each call, while the table stays as first built.
 */
#include "Platform/PropertyList.h"

#include <QByteArray>
#include <cstdlib>
#include <map>

namespace Platform::PropertyList {
namespace {

#ifndef VESKAR_SUPPORT_ADDRESS
#define VESKAR_SUPPORT_ADDRESS ""
#endif
#ifndef VESKAR_WEB_SITE
#define VESKAR_WEB_SITE ""
#endif

std::map<QString, Value> makeCompiledTable() {
    std::map<QString, Value> table{
        {QStringLiteral("VeskarDriveScope"), Value{QStringLiteral("all")}},
        {QStringLiteral("VeskarTestMode"), Value{false}},
        {QStringLiteral("VeskarTestInstallAtOnce"), Value{false}},
        {QStringLiteral("VeskarTestCopyNeverStops"), Value{false}},
    };
    // The vendor's addresses, as the build was configured; none by default.
    const QString address = QStringLiteral(VESKAR_SUPPORT_ADDRESS);
    const QString site = QStringLiteral(VESKAR_WEB_SITE);
    // An empty setting adds no entry, so value() finds nothing instead of an empty text.
    if (!address.isEmpty()) table.emplace(QStringLiteral("VeskarSupportAddress"), Value{address});
    if (!site.isEmpty()) table.emplace(QStringLiteral("VeskarWebSite"), Value{site});
    return table;
}

const std::map<QString, Value>& compiledTable() {
    static const std::map<QString, Value> table = makeCompiledTable();
    return table;
}

}  // namespace

std::optional<Value> value(const QString& key) {
    const QByteArray name = key.toUtf8();
    if (const char* raw = std::getenv(name.constData())) {
        const QString text = QString::fromUtf8(raw);
        // Returning here, not falling through to the table, is what lets an empty variable hide a
        // compiled entry.
        if (text.isEmpty()) return std::nullopt;
        const QString lower = text.toLower();
        // The text alone decides the kind, whatever the table holds: VeskarDriveScope set to "1"
        // becomes Value{true}, and string() then gives nothing for it.
        if (lower == u"true" || lower == u"yes" || lower == u"1") return Value{true};
        if (lower == u"false" || lower == u"no" || lower == u"0") return Value{false};
        return Value{text};
    }
    const auto& table = compiledTable();
    if (auto it = table.find(key); it != table.end()) return it->second;
    return std::nullopt;
}

std::optional<QString> string(const QString& key) {
    const auto v = value(key);
    if (v && std::holds_alternative<QString>(*v)) return std::get<QString>(*v);
    return std::nullopt;
}

std::optional<bool> boolean(const QString& key) {
    const auto v = value(key);
    if (v && std::holds_alternative<bool>(*v)) return std::get<bool>(*v);
    return std::nullopt;
}

}  // namespace Platform::PropertyList
