// The catalog's settings and ignored file extensions.
#include "VeskarCore/Catalog/Catalog.h"

#include "VeskarCore/Catalog/Private/CatalogQuery.h"

namespace {

// Adding and removing both go through this, so ".mov" and "mov" meet in the one row "MOV". Only a
// single leading dot is dropped: "..mov" becomes ".MOV".
QString normalisedExtension(const QString& ext) { return (ext.startsWith(u'.') ? ext.mid(1) : ext).toUpper(); }

}  // namespace

std::optional<QString> Catalog::setting(const QString& key) {
    auto values = query<QString>(QStringLiteral("SELECT value FROM settings WHERE key=?"), {key},
                                 [](const Statement& row) { return row.text(0); });
    if (values.empty()) return std::nullopt;
    return std::move(values.front());
}

// No value deletes the row, after which setting gives nullopt. An empty string is a value and is
// stored.
void Catalog::setSetting(const QString& key, const std::optional<QString>& value) {
    if (value) {
        update(QStringLiteral("INSERT INTO settings(key,value) VALUES(?,?) ON CONFLICT(key) DO UPDATE SET "
                              "value=excluded.value"),
               {key, *value});
    } else {
        update(QStringLiteral("DELETE FROM settings WHERE key=?"), {key});
    }
}

// Rules added through addIgnoreRule come back in upper case without the dot, so a lookup must use
// that form.
QSet<QString> Catalog::ignoreRules() {
    const auto exts = query<QString>(QStringLiteral("SELECT ext FROM ignore_rules"), {},
                                     [](const Statement& row) { return row.text(0); });
    return QSet<QString>(exts.begin(), exts.end());
}

void Catalog::addIgnoreRule(const QString& ext) {
    // OR IGNORE skips a row that clashes with one already there, which keeps its earlier added
    // time.
    update(QStringLiteral("INSERT OR IGNORE INTO ignore_rules(ext,added) VALUES(?,?)"),
           {normalisedExtension(ext), Date::now()});
}

void Catalog::removeIgnoreRule(const QString& ext) {
    update(QStringLiteral("DELETE FROM ignore_rules WHERE ext=?"), {normalisedExtension(ext)});
}

