#include "WendleModel/Videos/VideoWork.h"

#include "WendleModel/HelperFrameExtractor.h"

namespace wendle::VideoWork {

QThreadPool& pool() {
    static QThreadPool* const shared = [] {
        auto* p = new QThreadPool;  // lives to the end of the process, like the picture pool
        p->setObjectName(QStringLiteral("wendle-videos"));
    p->setMaxThreadCount(4);
        return p;
    }();
    return *shared;
}

std::shared_ptr<FrameExtractor> extractorOr(std::shared_ptr<FrameExtractor> given) {
    if (given) return given;
    return std::make_shared<HelperFrameExtractor>(HelperFrameExtractor::programPath());
}

}  // namespace wendle::VideoWork
