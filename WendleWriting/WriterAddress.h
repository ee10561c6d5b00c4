#pragma once
#include <QString>
#include <QUrl>
#include <memory>
#include <mutex>
#include <optional>

namespace wendle {

// The address of the writing server as the user gave it, judged before anything
// is sent: only http or https to this computer (127.0.0.0/8, ::1, or "localhost",
// which goes to 127.0.0.1 and is never looked up), any port, a path at most, no
// user, password, query or fragment. No other host is ever reached, so neither a
// typo nor a name that resolves elsewhere sends a brief off the computer.
struct WriterAddress {
    enum class Kind { unset, elsewhere, here };
    Kind kind = Kind::unset;
    QUrl base;  // for `here`: the address with its host as a number and no trailing "/"

    static WriterAddress judge(const QString& text);
    // The address of the call `path` ("/v1/models") below the base.
    QUrl at(const QString& path) const;
};

// Where the address is kept: the key "writerServer" of the program's settings,
// or of the settings file given (tests). The file is read at the first read
// only; every setting of the same file shares what it holds from then on, so
// a read never waits on the disk after the first.
class WriterSetting {
public:
    static constexpr const char* kKey = "writerServer";

    explicit WriterSetting(QString file = {});
    QString read() const;
    // Kept under the key (none when empty); false when the settings file could
    // not be written, and then the setting stays as it was. It writes the
    // file: run it off the GUI thread, one write at a time.
    bool write(const QString& text) const;

private:
    struct Kept {
        std::mutex mutex;
        std::optional<QString> text;  // none until first read
    };
    QString file_;
    std::shared_ptr<Kept> kept_;
};

}  // namespace wendle
