// GIO's headers before any of Qt's, whose "signals" keyword they would meet.
#include <gio/gio.h>

#include "Platform/TrashSettings.h"

#include <algorithm>
#include <climits>

namespace Platform {

namespace {

constexpr const char* schemaId = "org.gnome.desktop.privacy";
constexpr const char* removeKey = "remove-old-trash-files";
constexpr const char* ageKey = "old-files-age";

}  // namespace

std::optional<int> trashEmptiesAfterDays() {
    // GSettings aborts on a schema or key it doesn't know: look both up first.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return std::nullopt;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
    if (!schema) return std::nullopt;
    const bool known = g_settings_schema_has_key(schema, removeKey) && g_settings_schema_has_key(schema, ageKey);
    std::optional<int> days;
    if (known) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        if (g_settings_get_boolean(settings, removeKey)) {
            GVariant* age = g_settings_get_value(settings, ageKey);
            // Unsigned: an age past any int is as good as never, not a negative one.
            days = g_variant_is_of_type(age, G_VARIANT_TYPE_UINT32)
                       ? static_cast<int>(std::min<guint32>(g_variant_get_uint32(age), INT_MAX))
                       : 30;
            g_variant_unref(age);
        }
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return days;
}

}  // namespace Platform
