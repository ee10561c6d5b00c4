#pragma once
#include "WendleModel/FrameExtractor.h"

#include <QFileInfo>
#include <QImage>
#include <condition_variable>
#include <map>
#include <mutex>

namespace TestFrames {

// A frame extractor the test scripts: facts by file name (a name it was not
// given is unreadable), and a gate that holds every read until opened.
class ScriptedFrames final : public wendle::FrameExtractor {
public:
    void script(const QString& name, std::optional<Info> info) {
        std::lock_guard lock(mutex_);
        facts_[name] = std::move(info);
    }
    // Holds every read (also those already waiting) until opened again.
    void hold() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    int reads() const {
        std::lock_guard lock(mutex_);
        return reads_;
    }

    Info info(const QString& movie) override {
        std::unique_lock lock(mutex_);
        ++reads_;
        opened_.wait(lock, [this] { return open_; });
        const auto found = facts_.find(QFileInfo(movie).fileName());
        if (found == facts_.end() || !found->second) throw Problem(Problem::Kind::unreadable);
        return *found->second;
    }

    // A landscape poster of the given colour.
    static Info facts(double duration, double aspect, std::optional<QColor> poster = QColor(Qt::darkCyan)) {
        Info info;
        info.duration = duration;
        info.aspect = aspect;
        if (poster) {
            QImage picture(96, static_cast<int>(96 / aspect), QImage::Format_RGB32);
            picture.fill(*poster);
            info.poster = picture;
        }
        return info;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    std::map<QString, std::optional<Info>> facts_;
    bool open_ = true;
    int reads_ = 0;
};

}  // namespace TestFrames
