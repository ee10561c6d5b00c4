#pragma once
#include "Common/Tasks.h"

#include <QObject>
#include <QString>

class LoginAndUpdatesHost;
class SettingWrites;

// Open at login, switched on once per program identity after the intro
// ("login.appliedFor"; again when the older "login.open" setting said "off",
// which is then deleted). Whether it was applied is read and kept on the
// queue of setting writes, and the shell's hook called when that lands. The
// model owns one (openAtLogin()); it reaches the rest only through
// LoginAndUpdatesHost.
class OpenAtLogin final : public QObject {
    Q_OBJECT

public:
    OpenAtLogin(LoginAndUpdatesHost& host, SettingWrites& writes, QObject* parent = nullptr);

    // Ends once the choice is kept and the hook called.
    Tasks::Task applyOpenAtLoginOnce(const QString& identity);
    // What the settings page offers as the program's choice.
    bool openAtLoginChoice() const { return true; }
    // The intro is done but the program does not yet open at login (never in the fake drive scope).
    bool openAtLoginWaiting() const;

    static inline const char* const appliedForSetting = "login.appliedFor";
    static inline const char* const olderSetting = "login.open";

private:
    LoginAndUpdatesHost& host_;
    SettingWrites& writes_;
};
