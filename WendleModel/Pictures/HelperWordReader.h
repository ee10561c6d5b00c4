#pragma once
#include "Common/HelperPool.h"
#include "WendleModel/Pictures/PictureWordReader.h"

namespace wendle {

// Reads the words in pictures through a few copies of the helper program
// veskar-picture-words. A copy that crashes or passes the time limit is ended
// (the picture gives no words) and a fresh copy takes the next picture.
class HelperWordReader final : public PictureWordReader {
public:
    static constexpr double kTimeLimit = 20;
    static constexpr int kCopies = 2;

    // $VESKAR_PICTURE_WORDS when set, else veskar-picture-words beside the program.
    static QString programPath();

    explicit HelperWordReader(QString program, double timeLimitSeconds = kTimeLimit, int copies = kCopies);
    QString read(const QByteArray& picture) override;
    int started() const { return helpers_.started(); }

private:
    HelperPool helpers_;
};

}  // namespace wendle
