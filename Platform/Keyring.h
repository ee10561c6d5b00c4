#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The desktop keyring (the Secret Service over D-Bus, through libsecret): one
// secret per use, looked up by the attribute "use".
namespace Platform::Keyring {

struct Answer {
    bool answered = false;              // a keyring was reached and answered
    std::optional<QByteArray> secret;   // what it holds for that use, if anything
};

// Without a session bus (no DBUS_SESSION_BUS_ADDRESS) no keyring is asked:
// nothing would answer, and starting a bus from here is not wanted.
Answer lookup(const QString& use);
// True when the keyring kept it.
bool store(const QString& use, const QString& label, const QByteArray& secret);
// Removes what it holds for that use; true when nothing is left there (also
// when no keyring answered, which holds nothing of ours).
bool remove(const QString& use);

}  // namespace Platform::Keyring
