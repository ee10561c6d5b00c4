#pragma once
#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A few long-lived copies of a helper program, each serving one request at a
// time, so that work which may crash or hang a library (reading card files,
// reading words in pictures) costs one helper, never the application.
//
// A helper says it is ready with one line, then answers each request with one
// line (at most a mebibyte, unless the pool is made for longer answers). A
// line "=<n>" is a raw piece: the n bytes after its line feed (at most a
// mebibyte, line feeds and all) belong to it, and the pool gives it as one
// line, "=" and those bytes, so that a large payload (a drawn page) travels
// as it is. A helper that crashes, or takes longer than the time limit, is ended;
// the next request starts a fresh one. Thread-safe. Callers word and log what
// went wrong: the pool says only what happened.
class HelperPool {
public:
    // How long a new helper may take to load its libraries and say it is ready
    // (the time limit of a request starts only then).
    static constexpr double startLimitSeconds = 30;

    // The longest line an answer may be, unless the pool is made for longer ones.
    static constexpr qsizetype longestLine = 1 << 20;

    HelperPool(QString program, QByteArray readyLine, double timeLimitSeconds, int most,
               qsizetype longestAnswer = longestLine);
    // Ends every helper; no request may be running.
    ~HelperPool();
    HelperPool(const HelperPool&) = delete;
    HelperPool& operator=(const HelperPool&) = delete;

    enum class Outcome {
        answered,     // `line` holds the helper's answer
        stopped,      // the helper ended while working (a crash); it is replaced on the next request
        tooLong,      // over the time limit, or an answer longer than the pool or its caller takes: the helper was ended
        abandoned,    // the caller gave up waiting: the helper was ended at once
        unavailable,  // no helper could be started, or it did not say it was ready
    };
    struct Reply {
        Outcome outcome = Outcome::unavailable;
        QByteArray line;  // without its "\n"
        QString detail;   // for stopped and unavailable: how the helper ended, or why it could not start
        bool firstRefusal = false;  // unavailable: no helper could be started (program or socket), the first time
        bool notReady = false;      // unavailable: the helper started but never said it was ready
        bool overflowed = false;    // tooLong: it said more than the pool takes, rather than running out of time
    };

    // What a line is to the caller that sees it on the way to the answer.
    enum class Heard {
        answer,  // the answer itself
        news,    // news on the way to it (progress, a part of a long answer); the time limit starts again
        broken,  // past anything the caller takes: the answer is cut off, and the helper is ended (tooLong)
    };

    // Sends the request (its bytes as they are) to a free helper and waits for
    // its answer. `abandon`, asked every few hundredths of a second while
    // waiting (for a free helper too), ends the wait (and the helper) when it
    // says true. `interim`, when given, sees every line first and says what it is.
    // `handed`, when given, is a descriptor that goes to the helper with the
    // request's first byte (SCM_RIGHTS): the one file it is to read.
    Reply ask(const QByteArray& request, const std::function<bool()>& abandon = {},
              const std::function<Heard(const QByteArray&)>& interim = {}, int handed = -1);

    const QString& program() const { return program_; }
    double timeLimit() const { return timeLimit_; }
    // Helpers started so far (replacements included).
    int started() const;

    // The program `name` beside the running program, or the path in the
    // environment variable `variable` when that is set.
    static QString besideProgram(const char* variable, const QString& name);

private:
    struct Helper;
    enum class Wait { line, abandoned, late, tooMuch, ended };
    Wait nextLine(Helper& helper, double seconds, const std::function<bool()>& abandon, QByteArray& line);
    std::unique_ptr<Helper> take(const std::function<bool()>& abandon, Reply& refusal);
    std::unique_ptr<Helper> start(Reply& refusal);
    // No helper could be started, for the reason `error`; said to the caller the first time.
    std::nullptr_t refuse(Reply& refusal, int error);
    void giveBack(std::unique_ptr<Helper> helper);
    // Bytes came after its answer (or it ended after it): the helper is no
    // longer answering the request it was sent.
    static bool outOfStep(const Helper& helper);
    // The whole request written within the time limit, `handed` (when not -1) with its first byte.
    bool send(Helper& helper, const QByteArray& request, int handed);
    // Kills (when `kill`) and reaps the helper; its exit status, as waitpid gives it.
    int reap(std::unique_ptr<Helper> helper, bool kill);
    // A helper's place is free.
    void release();
    // Reaps the helper and frees its place; its exit status.
    int end(std::unique_ptr<Helper> helper, bool kill);
    // Kills the helper and starts a fresh one in its place; none with `refusal` said.
    std::unique_ptr<Helper> replace(std::unique_ptr<Helper> helper, Reply& refusal);
    // The helper `h` ready for a request, after its ready line; none with `refusal` said.
    std::unique_ptr<Helper> awaitReady(std::unique_ptr<Helper> h, const std::function<bool()>& abandon, Reply& refusal);

    QString program_;
    QByteArray readyLine_;
    double timeLimit_;
    int most_;
    qsizetype longestAnswer_;
    mutable std::mutex lock_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Helper>> idle_;
    int running_ = 0;
    int started_ = 0;
    bool refusedOnce_ = false;
};
