// libsecret's GLib headers before any of Qt's, whose "signals" keyword they would meet.
#include <libsecret/secret.h>

#include "Platform/Keyring.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKeyring, "veskar.keyring")

namespace Platform::Keyring {

namespace {

const SecretSchema* schema() {
    // Built once, on first use, and kept for the program's life, as the calls are handed a pointer
    // to it. The zeroed start leaves the attributes after "use" nameless, which ends the list.
    static const SecretSchema s = [] {
        SecretSchema made{};
        made.name = "org.veskar.Secret";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"use", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &s;
}

bool hasSessionBus() { return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"); }

}  // namespace

Answer lookup(const QString& use) {
    if (!hasSessionBus()) return {};
    GError* error = nullptr;
    // Named so that the bytes outlive the call, which takes only a pointer; the call blocks this
    // thread until it ends.
    const QByteArray u = use.toUtf8();
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "use", u.constData(), nullptr);
    if (error) {
        qCDebug(lcKeyring) << "no keyring answered:" << error->message;
        g_error_free(error);
        return {};
    }
    // No error and no text means a keyring answered but holds nothing for this use; the early
    // returns say instead that none answered.
    Answer a{true, std::nullopt};
    if (found) {
        // Copied before the library's own buffer is freed.
        a.secret = QByteArray(found);
        secret_password_free(found);
    }
    return a;
}

bool store(const QString& use, const QString& label, const QByteArray& secret) {
    if (!hasSessionBus()) return false;
    GError* error = nullptr;
    const QByteArray u = use.toUtf8();
    const QByteArray l = label.toUtf8();
    // An item already stored under the same use is replaced.
    const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, l.constData(),
                                                   secret.constData(), nullptr, &error, "use", u.constData(), nullptr);
    if (error) {
        qCWarning(lcKeyring) << "the keyring did not keep the secret:" << error->message;
        g_error_free(error);
        return false;
    }
    return ok;
}

bool remove(const QString& use) {
    if (!hasSessionBus()) return true;
    GError* error = nullptr;
    const QByteArray u = use.toUtf8();
    // The result is not read: it is also false when there was nothing to remove, which counts as
    // success here.
    secret_password_clear_sync(schema(), nullptr, &error, "use", u.constData(), nullptr);
    if (error) {
        qCDebug(lcKeyring) << "the keyring did not remove the secret:" << error->message;
        g_error_free(error);
        return false;
    }
    return true;
}

}  // namespace Platform::Keyring
