/*
 * Holds the crop sheet's wording, with a flag where a shot's frame or a newly picked one needs a
 * different sentence.
 */
#include "WendleUI/Pictures/CropWords.h"

namespace wendle::CropWords {

QString title(bool shotFrame) { return shotFrame ? QStringLiteral("Crop this shot") : QStringLiteral("Crop and turn"); }
QString note(bool shotFrame) {
    return shotFrame ? QStringLiteral("Drag the box to pick the part to use. The original isn't changed.")
                     : QStringLiteral("The original file isn't changed.");
}
QString frameHint() { return QStringLiteral("Photos start at 4:5 upright, 5:4 wide."); }
QString turnLeft() { return QStringLiteral("Turn left"); }
QString turnRight() { return QStringLiteral("Turn right"); }
QString flip() { return QStringLiteral("Flip"); }
QString aspect() { return QStringLiteral("Aspect"); }
// CropArea's accessible name: it describes what keyPressEvent() does there, so change the two
// together.
QString cropBox() { return QStringLiteral("Crop box: arrow keys move it, Shift and arrow keys size it"); }
QString reset() { return QStringLiteral("Reset"); }
QString cancel() { return QStringLiteral("Cancel"); }
// CropSheet passes whether the job has a new frame; a shot's crop without one still says Done.
QString done(bool newFrame) { return newFrame ? QStringLiteral("Use This Frame") : QStringLiteral("Done"); }

}  // namespace wendle::CropWords
