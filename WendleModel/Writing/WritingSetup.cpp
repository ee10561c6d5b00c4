#include "WendleModel/Writing/WritingSetup.h"

#include "Common/Tasks.h"
#include "WendleModel/WendleLog.h"

#include <QtConcurrent/QtConcurrentRun>

namespace wendle {

namespace {

// The probes wait on the writer's server: off the global pool Qt's painter
// fills with, where one the server holds would hold the screen. Each setup
// probes one at a time; the pool lives to the end of the process, as a probe
// still running outlives its setup.
QThreadPool& probes() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}

}  // namespace

WritingSetup::WritingSetup(std::shared_ptr<WritingService> writer, WriterSetting setting)
    : writer_(std::move(writer)), setting_(std::move(setting)) {
    writes_.setMaxThreadCount(1);
}

// A probe still running keeps the writer it holds until it ends (a few
// seconds at most); what it finds is not landed. The addresses asked for are
// written before the setup goes (the pool waits for them).
WritingSetup::~WritingSetup() = default;

void WritingSetup::setServer(const QString& text) {
    if (!keeping_ && text == setting_.read()) {
        if (notKept_) {
            notKept_ = false;
            emit changed();
        }
        return;
    }
    ++keeping_;
    // Unchanged, nothing is written: {kept, written}.
    const QFuture<std::pair<bool, bool>> write = QtConcurrent::run(&writes_, [setting = setting_, text] {
        if (text == setting.read()) return std::pair{true, false};
        return std::pair{setting.write(text), true};
    });
    Tasks::whenFinished<std::pair<bool, bool>>(this, write, [this](const QFuture<std::pair<bool, bool>>& f) {
        --keeping_;
        const auto [kept, written] = f.result();
        if (!kept) qCWarning(lcModel) << "Writing: the writer's address could not be kept, the settings file cannot be written";
        notKept_ = !kept;
        emit changed();
        if (written) probe();
    });
}

void WritingSetup::probe() {
    if (probing_) {
        again_ = true;
        return;
    }
    probing_ = true;
    const Tasks::Task task = QtConcurrent::run(&probes(), [writer = writer_] { writer->probe(); });
    Tasks::afterDone(this, task, [this] {
        probing_ = false;
        emit changed();
        if (again_) {
            again_ = false;
            probe();
        }
    });
}

}  // namespace wendle
