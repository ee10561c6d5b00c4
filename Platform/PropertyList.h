#pragma once
#include <QString>
#include <optional>
#include <variant>

// The application's property list: build-time switches and test hooks.
//
// The shipped application carries a compiled-in table (VeskarDriveScope "all",
// VeskarTestMode false, VeskarTestInstallAtOnce false, VeskarTestCopyNeverStops
// false, and VeskarSupportAddress and VeskarWebSite only where the build was
// configured with VESKAR_SUPPORT_ADDRESS and VESKAR_WEB_SITE). An environment variable of the same name replaces an entry:
// "true"/"yes"/"1" and "false"/"no"/"0" (any letter case) are Booleans,
// anything else is text. An empty variable removes the entry, so tests can
// exercise a list without it.
namespace Platform::PropertyList {

using Value = std::variant<bool, QString>;

std::optional<Value> value(const QString& key);
// The entry when it is text; nothing when it is missing or a Boolean.
std::optional<QString> string(const QString& key);
// The entry when it is a Boolean; nothing when it is missing or text.
std::optional<bool> boolean(const QString& key);

}  // namespace Platform::PropertyList
