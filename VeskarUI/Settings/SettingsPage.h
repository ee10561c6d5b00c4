#pragma once
#include <QString>

// Which page the settings window shows: the main page, help and support, the
// backups page, or the page of one catalogued drive (by its uuid).
struct SettingsPage {
    enum class Kind { main, help, backups, drive };
    Kind kind = Kind::main;
    QString uuid;  // only for a drive page

    static SettingsPage main() { return {}; }
    static SettingsPage help() { return {Kind::help, {}}; }
    static SettingsPage backups() { return {Kind::backups, {}}; }
    static SettingsPage drive(const QString& uuid) { return {Kind::drive, uuid}; }
    bool operator==(const SettingsPage&) const = default;
};
