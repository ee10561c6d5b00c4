#pragma once
#include "WendleModel/FrameExtractor.h"

#include <QThreadPool>
#include <memory>

namespace wendle {

class Storage;

// Where the model's movie work runs off the GUI thread: reading facts and
// posters through the media reader, and copying movies into the store. Its own
// pool, so a long copy never holds up the pictures the user is waiting for.
namespace VideoWork {

QThreadPool& pool();
// The extractor given, else one over the media reader beside the program.
std::shared_ptr<FrameExtractor> extractorOr(std::shared_ptr<FrameExtractor> given);

}  // namespace VideoWork

}  // namespace wendle
