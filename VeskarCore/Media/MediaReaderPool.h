#pragma once
#include "Common/HelperPool.h"
#include "VeskarCore/Media/MediaReading.h"

#include <QByteArray>
#include <QString>

namespace ReadOnlyFile {
class Claim;
}

// A few long-lived media readers (the helper program veskar-media-reader),
// each serving one request at a time, so that several scan threads read facts
// at once. A helper that crashes, takes longer than the time limit, says more
// than any answer, or answers with what is no answer to its request (garbage,
// facts no file gives, another file's answer) is ended; the file it was
// reading is named in the log with what went wrong and gives no facts; the
// next request starts a fresh helper. Thread-safe.
class MediaReaderPool {
public:
    // The helpers never number more than this; further requests wait for one.
    static constexpr int mostHelpers = 8;
    // How long a new helper may take to load its libraries and say it is ready
    // (the time limit of a file starts only then).
    static constexpr double startLimitSeconds = HelperPool::startLimitSeconds;

    // The process's own pool (made on first use, never torn down: at exit the
    // helpers see their input close and end).
    static MediaReaderPool& shared();

    // The helper program: $VESKAR_MEDIA_READER when set, else veskar-media-reader
    // beside the running program.
    static QString programPath();

    MediaReaderPool(QString program, double timeLimitSeconds = MediaReading::timeLimitSeconds,
                    int most = mostHelpers);
    MediaReaderPool(const MediaReaderPool&) = delete;
    MediaReaderPool& operator=(const MediaReaderPool&) = delete;

    enum class Outcome {
        answered,     // `facts` holds the helper's answer
        stopped,      // the helper ended while reading (a crash); it is replaced on the next request
        tooLong,      // over the time limit: the helper was ended
        tooMuch,      // it said more than any answer: the helper was ended
        garbled,      // its answer was none, or facts no file gives: the helper was ended
        strayed,      // it answered for another file, out of step with its requests: the helper was ended
        leaving,      // the file's volume began to be let go: the helper was ended at once
        halted,       // the work bound on the asking thread was asked to stop: the helper was ended at once
        unavailable,  // no helper could be started
    };
    struct Reply {
        Outcome outcome = Outcome::unavailable;
        MediaReading::Facts facts;  // answered: the file's facts (none when it gave nothing)
    };

    // Sends the request to a free helper and waits for its answer. The claim
    // (held by the caller for the whole request) says when the volume is being
    // let go, and the work bound on the calling thread (WorkContext::Binding)
    // when it is asked to stop; the read is then abandoned within a few
    // hundredths of a second, its helper ended and its place freed, and
    // nothing is logged.
    Reply ask(const MediaReading::Request& request, const ReadOnlyFile::Claim& claim);

    // Helpers started so far (replacements included).
    int started() const { return helpers_.started(); }

private:
    HelperPool helpers_;
};
