#pragma once
#include "Common/Tasks.h"

#include <QObject>
#include <QString>
#include <optional>

class LoginAndUpdatesHost;
class SettingWrites;

// Open at login, switched on once per program identity after the intro
// ("login.appliedFor"; again when the older "login.open" setting said "off",
// which is then deleted). Whether it was applied is read and kept on the
// queue of setting writes, and the shell's hook called there after it.
// Whether the program opens at login now is the shell's answer (the desktop's
// autostart entry), asked on that queue too, never on the GUI thread, and kept.
// The model owns one (openAtLogin()); it reaches the rest only through
// LoginAndUpdatesHost.
class OpenAtLogin final : public QObject {
    Q_OBJECT

public:
    OpenAtLogin(LoginAndUpdatesHost& host, SettingWrites& writes, QObject* parent = nullptr);

    // Ends once the choice is kept and the hook called.
    Tasks::Task applyOpenAtLoginOnce(const QString& identity);
    // Switches it on through the shell's hook, on the queue of setting writes
    // after the writes asked for before, then reads the answer again behind
    // it; ends once the hook returned.
    Tasks::Task switchOn();
    // What the settings page offers as the program's choice.
    bool openAtLoginChoice() const { return true; }
    // The intro is done but the program does not yet open at login (never in
    // the fake drive scope), as last read: false until a read landed.
    bool openAtLoginWaiting() const;
    // Asks the shell again whether the program opens at login, off the GUI
    // thread (never in the fake drive scope); `changed` once the answer differs
    // from the one kept.
    Tasks::Task readOpensAtLogin();
    std::optional<bool> opensAtLogin() const { return opens_; }

    static inline const char* const appliedForSetting = "login.appliedFor";
    static inline const char* const olderSetting = "login.open";

signals:
    void changed();

private:
    LoginAndUpdatesHost& host_;
    SettingWrites& writes_;
    std::optional<bool> opens_;
};
