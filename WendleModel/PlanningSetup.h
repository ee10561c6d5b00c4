#pragma once
#include "WendleModel/FrameExtractor.h"
#include "WendleModel/Links/BoardLinks.h"
#include "WendleModel/Pictures/PictureWordReader.h"
#include "WendleModel/PlanningClock.h"
#include "WendleSync/HandoffLock.h"
#include "WendleSync/ShareServer.h"
#include "WendleWriting/WritingService.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace wendle {

// What the planning model's creation may be given; tests give the rest.
struct PlanningSetup {
    PlanningClock clock;                              // none: Date::now and a timer of the model
    std::function<ShareServer()> shareServer;         // none: the configured service
    std::shared_ptr<PictureWordReader> pictureWords;  // none: the picture-words helper beside the program
    std::shared_ptr<FrameExtractor> frames;           // none: the media reader beside the program
    std::shared_ptr<WritingService> writer;           // none: the server on this computer the settings name
    QString writerSettings;                           // none: the program's settings keep its address
    // None: the program's model fetches link previews from the public web,
    // a model made on a given store fetches none.
    BoardLinks::Fetcher linkPreviews;
    std::function<std::optional<HandoffLock>()> handoffLock;  // none: the key this computer keeps
    // How long a quit waits for the boards' write, in seconds: a disk that
    // stops answering does not hold the program's end for ever.
    double quitSaveWait = 5;
};

}  // namespace wendle
