#pragma once
#include "VeskarCore/Media/MediaReading.h"

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace ReadOnlyFile {
class Claim;
}

// A few long-lived media readers (the helper program veskar-media-reader),
// each serving one request at a time, so that several scan threads read facts
// at once. A helper that crashes, or takes longer than the time limit, is
// ended; the file it was reading is named in the log and gives no facts; the
// next request starts a fresh helper. Thread-safe.
class MediaReaderPool {
public:
    // The helpers never number more than this; further requests wait for one.
    static constexpr int mostHelpers = 8;
    // How long a new helper may take to load its libraries and say it is ready
    // (the time limit of a file starts only then).
    static constexpr double startLimitSeconds = 30;

    // The process's own pool (made on first use, never torn down: at exit the
    // helpers see their input close and end).
    static MediaReaderPool& shared();

    // The helper program: $VESKAR_MEDIA_READER when set, else veskar-media-reader
    // beside the running program.
    static QString programPath();

    MediaReaderPool(QString program, double timeLimitSeconds = MediaReading::timeLimitSeconds,
                    int most = mostHelpers);
    // Ends every helper; no request may be running.
    ~MediaReaderPool();
    MediaReaderPool(const MediaReaderPool&) = delete;
    MediaReaderPool& operator=(const MediaReaderPool&) = delete;

    enum class Outcome {
        answered,     // `line` holds the helper's answer
        stopped,      // the helper ended while reading (a crash); it is replaced on the next request
        tooLong,      // over the time limit: the helper was ended
        leaving,      // the file's volume began to be let go: the helper was ended at once
        unavailable,  // no helper could be started
    };
    struct Reply {
        Outcome outcome = Outcome::unavailable;
        QByteArray line;  // without its "\n"
    };

    // Sends the request to a free helper and waits for its answer. The claim
    // (held by the caller for the whole request) says when the volume is being
    // let go; the read is then abandoned within a few hundredths of a second.
    Reply ask(const MediaReading::Request& request, const ReadOnlyFile::Claim& claim);

    // Helpers started so far (replacements included).
    int started() const;

private:
    struct Helper;
    enum class Wait { line, leaving, late, ended };
    // The helper's next line (without its "\n"), waiting until `seconds` have
    // passed or the claim's volume begins to be let go.
    Wait nextLine(Helper& helper, double seconds, const ReadOnlyFile::Claim& claim, QByteArray& line);
    std::unique_ptr<Helper> take();
    std::unique_ptr<Helper> start();
    void giveBack(std::unique_ptr<Helper> helper);
    // Kills (when `kill`) and reaps the helper; its exit status, as waitpid gives it.
    int end(std::unique_ptr<Helper> helper, bool kill);

    QString program_;
    double timeLimit_;
    int most_;
    mutable std::mutex lock_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Helper>> idle_;
    int running_ = 0;
    int started_ = 0;
    bool warnedUnavailable_ = false;
};
