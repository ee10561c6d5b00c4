#pragma once
#include "Common/Tasks.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleSync/ShareServer.h"

#include <QObject>
#include <memory>

namespace wendle {

// Sends the service the files of a send it lacks: asks which (one call naming
// every file of the set), then uploads those, smallest first and four at a
// time, with a byte count on the send's progress line. Service calls run on
// the share pool; the count, the set and the link check live on the owner's
// thread. The first upload that fails gives up the others at once (their
// stop flag) and, once they have ended, fails the task with its error. When
// the link goes off meanwhile, the uploads under way finish, no more start and
// the task ends well: the send checks the link again before its page goes.
class MissingUpload {
public:
    static constexpr int kAtOnce = 4;

    static Tasks::Task run(QObject* owner, std::shared_ptr<const UploadSet> uploads, ShareServer server,
                           QString step, SendSeams seams);
};

}  // namespace wendle
