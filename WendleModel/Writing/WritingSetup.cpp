#include "WendleModel/Writing/WritingSetup.h"

#include "Common/Tasks.h"
#include "WendleModel/WendleLog.h"

#include <QtConcurrent/QtConcurrentRun>

namespace wendle {

WritingSetup::WritingSetup(std::shared_ptr<WritingService> writer, WriterSetting setting)
    : writer_(std::move(writer)), setting_(std::move(setting)) {}

// A probe still running keeps the writer it holds until it ends (a few
// seconds at most); what it finds is not landed.
WritingSetup::~WritingSetup() = default;

bool WritingSetup::setServer(const QString& text) {
    if (text == setting_.read()) return true;
    if (!setting_.write(text)) {
        qCWarning(lcModel) << "Writing: the writer's address could not be kept, the settings file cannot be written";
        return false;
    }
    emit changed();
    probe();
    return true;
}

void WritingSetup::probe() {
    if (probing_) {
        again_ = true;
        return;
    }
    probing_ = true;
    const Tasks::Task task = QtConcurrent::run([writer = writer_] { writer->probe(); });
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
