#pragma once
#include "WendleModel/FrameExtractor.h"

#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace TestFrames {

// A frame extractor the test scripts: facts and search reports by file name
// (a name it was not given is unreadable), loops of twelve flat pictures, and
// a gate that holds every read, search and loop until opened (a search or
// loop held there ends as soon as it is asked to stop).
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
    void scriptReport(const QString& name, std::optional<Report> report) {
        std::lock_guard lock(mutex_);
        reports_[name] = std::move(report);
    }
    // Loops asked to start at this time give no pictures (the movie's grabs there fail).
    void failLoopAt(double start) {
        std::lock_guard lock(mutex_);
        failingLoops_.push_back(start);
    }
    // The sample counts searches were asked for, and the starts of the loops taken.
    std::vector<int> searches() const {
        std::lock_guard lock(mutex_);
        return searches_;
    }
    std::vector<double> loopStarts() const {
        std::lock_guard lock(mutex_);
        return loopStarts_;
    }
    std::vector<QString> loopMovies() const {
        std::lock_guard lock(mutex_);
        return loopMovies_;
    }
    int stopped() const {
        std::lock_guard lock(mutex_);
        return stopped_;
    }

    Info info(const QString& movie) override {
        std::unique_lock lock(mutex_);
        ++reads_;
        opened_.wait(lock, [this] { return open_; });
        const auto found = facts_.find(QFileInfo(movie).fileName());
        if (found == facts_.end() || !found->second) throw Problem(Problem::Kind::unreadable);
        return *found->second;
    }

    Report analyse(const QString& movie, int maxFrames, int, const Progress& progress, const Stop& stop) override {
        {
            std::lock_guard lock(mutex_);
            searches_.push_back(maxFrames);
        }
        if (progress) progress(0.35);
        std::unique_lock lock(mutex_);
        waitOpen(lock, stop);
        const auto found = reports_.find(QFileInfo(movie).fileName());
        if (found == reports_.end() || !found->second) throw Problem(Problem::Kind::unreadable);
        return *found->second;
    }

    std::vector<QImage> loopFrames(const QString& movie, double start, double seconds, double fps, int width,
                                   const Stop& stop) override {
        std::unique_lock lock(mutex_);
        loopStarts_.push_back(start);
        loopMovies_.push_back(movie);
        waitOpen(lock, stop);
        // A name scripted without a report gives no loop either; any other file does.
        const auto found = reports_.find(QFileInfo(movie).fileName());
        if (found != reports_.end() && !found->second) throw Problem(Problem::Kind::unreadable);
        if (std::find(failingLoops_.begin(), failingLoops_.end(), start) != failingLoops_.end())
            throw Problem(Problem::Kind::unreadable);
        std::vector<QImage> pictures;
        for (int i = 0; i < static_cast<int>(seconds * fps); ++i) {
            QImage picture(width, width * 9 / 16, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i * 30, 200, 200));
            pictures.push_back(picture);
        }
        return pictures;
    }

    // A report of frames this sharp, a second apart, in scenes of a second.
    static Report report(const std::vector<double>& sharpness, double aspect = 16.0 / 9) {
        Report r;
        r.duration = static_cast<double>(sharpness.size());
        r.aspect = aspect;
        for (std::size_t i = 0; i < sharpness.size(); ++i) {
            QImage picture(96, static_cast<int>(96 / aspect), QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(static_cast<int>(i * 37 % 360), 180, 220));
            r.scenes.emplace_back(double(i), double(i + 1));
            r.frames.push_back(Frame{i + 0.5, picture, sharpness[i], static_cast<int>(i)});
        }
        return r;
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
    void waitOpen(std::unique_lock<std::mutex>& lock, const Stop& stop) {
        while (!open_ && !(stop && stop->load())) opened_.wait_for(lock, std::chrono::milliseconds(10));
        if (!open_) {
            ++stopped_;
            throw Problem(Problem::Kind::stopped);
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable opened_;
    std::map<QString, std::optional<Info>> facts_;
    std::map<QString, std::optional<Report>> reports_;
    std::vector<int> searches_;
    std::vector<double> loopStarts_;
    std::vector<QString> loopMovies_;
    std::vector<double> failingLoops_;
    int stopped_ = 0;
    bool open_ = true;
    int reads_ = 0;
};

}  // namespace TestFrames
