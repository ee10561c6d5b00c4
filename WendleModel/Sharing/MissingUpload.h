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
// stop flag) and, once they have ended, fails the task with its error; so
// does a file whose size or bytes are no longer those it was made with
// (`ShareWork::CopyChanged`; its share-cache file is removed, so the next send
// makes it again). When the link goes off meanwhile, the uploads under way
// finish, no more start and the task ends well: the send checks the link again
// before its page goes. When the owner goes (the model closes), the uploads
// under way are given up at once (their stop flag) and the task is cancelled.
class MissingUpload {
public:
    static constexpr int kAtOnce = 4;
    // The largest file one upload sends (a send's biggest, a 90-second web
    // video, is some 30 MB); a bigger one fails the send as too big to share.
    static constexpr qint64 kLargestUpload = 512 * 1024 * 1024;

    static Tasks::Task run(QObject* owner, std::shared_ptr<const UploadSet> uploads, ShareServer server,
                           QString step, SendSeams seams);
};

}  // namespace wendle
