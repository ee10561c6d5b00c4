#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <atomic>
#include <exception>
#include <optional>
#include <string>

namespace wendle {

// One HTTP exchange with the writing server, on the calling thread with an
// event loop of its own: no proxy (whatever the environment says), no
// redirects (a redirect is the answer), no cookies or cache, the answer capped
// at kReplyLimit bytes, ended at the deadline, or at once when `stop` is set.
// Only addresses WriterAddress judged to be here are handed to it.
class ServerCall {
public:
    static constexpr qint64 kReplyLimit = 1'000'000;

    struct Reply {
        int status = 0;
        QByteArray body;
    };

    // No whole answer came: what went wrong, in the network's words.
    class Failed : public std::exception {
    public:
        explicit Failed(QString text) : text_(std::move(text)), utf8_(text_.toStdString()) {}
        const QString& text() const { return text_; }
        const char* what() const noexcept override { return utf8_.c_str(); }

    private:
        QString text_;
        std::string utf8_;
    };

    // A GET without body, or a POST of JSON. Throws Failed.
    static Reply send(const QUrl& url, const std::optional<QByteArray>& json, int deadlineMs,
                      const std::atomic<bool>& stop);
};

}  // namespace wendle
