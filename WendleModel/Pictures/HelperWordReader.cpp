/*
 * Turns one picture's bytes into its words by asking a pool of helper processes and sorting the
 * reply by its outcome. Each failure handled here ends in an empty string, so the caller cannot
 * tell a failed read from a picture without words.
 */
#include "WendleModel/Pictures/HelperWordReader.h"
#include "WendleModel/WendleLog.h"
#include "WendlePictureWords/PictureWordsLine.h"

namespace wendle {

QString HelperWordReader::programPath() {
    return HelperPool::besideProgram("VESKAR_PICTURE_WORDS", QStringLiteral("veskar-picture-words"));
}

HelperWordReader::HelperWordReader(QString program, double timeLimitSeconds, int copies)
    : helpers_(std::move(program), PictureWordsLine::readyLine(), timeLimitSeconds, copies) {}

QString HelperWordReader::read(const QByteArray& picture) {
    // A picture of exactly the limit is still sent; a longer one is turned down before a request
    // is built.
    if (picture.size() > PictureWordsLine::kLongestPicture) return {};
    const HelperPool::Reply reply = helpers_.ask(PictureWordsLine::request(picture));
    switch (reply.outcome) {
    case HelperPool::Outcome::answered:
        if (const auto words = PictureWordsLine::parseAnswer(reply.line)) return *words;
        qCWarning(lcModel) << "Picture words: the reader gave an answer that is not one; the picture gives none.";
        return {};
    case HelperPool::Outcome::tooLong:
        qCWarning(lcModel).noquote() << "Picture words: the reader went past its limits ("
                                            + QString::number(helpers_.timeLimit())
                                            + " s, or an answer longer than any); it was stopped and the picture "
                                              "gives none.";
        return {};
    case HelperPool::Outcome::stopped:
        qCWarning(lcModel).noquote() << "Picture words: the reader stopped (" + reply.detail
                                            + ") while reading a picture; it gives none, a new reader takes the next.";
        return {};
    // Unlike a crash or an overrun, this outcome leaves no log line.
    case HelperPool::Outcome::abandoned:
        return {};
    case HelperPool::Outcome::unavailable:
        break;
    }
    // Only an unavailable helper gets here. Without either flag the picture gives no words
    // silently, so the warning need not come again for each picture of a run.
    if (reply.firstRefusal || reply.notReady)
        qCWarning(lcModel).noquote() << "Picture words: the reader" << helpers_.program()
                                     << "could not be started (" + reply.detail + "); words in pictures are not read.";
    return {};
}

}  // namespace wendle
