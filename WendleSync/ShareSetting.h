#pragma once
#include <QString>
#include <memory>
#include <mutex>
#include <optional>

namespace wendle {

// What the program's settings (or the settings file given, in tests) hold of
// the share service: the address under "shareServer", the host the links were
// last made on under "shareServerHost", and the calls' deadline under
// "shareCallDeadline". The file is read at the first read only; every setting
// of the same file shares what it holds from then on, so a read never waits
// on the disk after the first. A write changes only the file: what is held
// changes with `hold`, on the thread that reads it, once the write took.
class ShareSetting {
public:
    static constexpr const char* kHostKey = "shareServerHost";

    explicit ShareSetting(QString file = {});

    // The text kept under "shareServer" as it stands (empty while none is).
    QString address() const;
    // The host kept under "shareServerHost"; none while none is.
    std::optional<QString> host() const;
    // The calls' deadline the settings give (ShareServer's when none or wrong).
    int deadlineMs() const;

    // These write the file: run them off the GUI thread, one write at a time.
    // False when the settings file could not be written, and then the file
    // stays as it was.
    bool writeAddress(const QString& text) const;  // removed when empty
    bool writeHost(const QString& host) const;
    // What is held from now on (the address once the file took it).
    void holdAddress(const QString& text) const;
    void holdHost(const QString& host) const;

private:
    struct Kept {
        std::mutex mutex;
        bool read = false;
        QString address;
        std::optional<QString> host;
        int deadlineMs = 0;
    };
    Kept& kept() const;  // read first when it was not; the caller holds the mutex

    QString file_;
    std::shared_ptr<Kept> kept_;
};

}  // namespace wendle
