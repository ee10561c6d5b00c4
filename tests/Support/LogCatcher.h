#pragma once
#include <QString>
#include <QtGlobal>
#include <mutex>
#include <vector>

// Catches what Qt's message handler is given while it lives, from any thread,
// so a test can see that a passed-over failure was logged (and under which
// category) instead of dropped. Each message goes on to the handler before,
// so the run's log still shows it.
class LogCatcher {
public:
    struct Message {
        QtMsgType type;
        QString category;
        QString text;
    };

    LogCatcher() {
        std::lock_guard guard(lock());
        current() = this;
        previous_ = qInstallMessageHandler(&LogCatcher::handle);
    }
    ~LogCatcher() {
        std::lock_guard guard(lock());
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;

    std::vector<Message> messages() const {
        std::lock_guard guard(lock());
        return messages_;
    }
    // The messages of one category and type whose text contains `part`.
    int count(const QString& category, QtMsgType type, const QString& part = QString()) const {
        int n = 0;
        for (const Message& m : messages())
            if (m.category == category && m.type == type && m.text.contains(part)) ++n;
        return n;
    }

private:
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
    static LogCatcher*& current() {
        static LogCatcher* c = nullptr;
        return c;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        QtMessageHandler previous = nullptr;
        {
            std::lock_guard guard(lock());
            if (LogCatcher* c = current()) {
                c->messages_.push_back({type, QString::fromUtf8(context.category ? context.category : ""), text});
                previous = c->previous_;
            }
        }
        if (previous) previous(type, context, text);
    }

    QtMessageHandler previous_ = nullptr;
    std::vector<Message> messages_;
};
