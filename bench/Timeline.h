#pragma once
// The copy benchmark's timeline: when each step of each file of a verified
// copy happened, as the copy's seam sees them, printed file by file.
#include "VeskarCore/Copy/Private/Engine.h"
#include "VeskarCore/Copy/Private/Seam.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace CopyBench {

using Clock = std::chrono::steady_clock;

inline double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// When each step of each file happened, in seconds since the copy began, as
// the copy's seam sees them: chunks fingerprinted, writes begun, syncs begun,
// durable points, read-back reads begun, the file found equal.
class Timeline : public VerifiedCopy::Seam::Faults {
public:
    using Call = VerifiedCopy::Seam::Call;
    using Point = VerifiedCopy::Seam::Point;
    bool finishEachBeforeNext() const override { return false; }  // batches, as a normal run
    int fail(Call call, int item) override {
        if (call == Call::write || call == Call::sync || call == Call::readBack || call == Call::readSource ||
            call == Call::name || call == Call::create)
            note(item, static_cast<int>(call), false);
        if (call == Call::syncVolume) {
            std::lock_guard l(lock_);
            volumeSyncs_.push_back(since(start_));
        }
        if (call == Call::create) {
            std::lock_guard l(lock_);
            (std::this_thread::get_id() == copying_ ? madeByCopy_ : madeAhead_) += 1;
        }
        return 0;
    }
    // The run's progress, on the copying thread: its first call for a file is
    // where the copying thread takes that file up.
    bool progress(const VerifiedCopy::Progress& p) {
        const double t = since(start_);
        std::lock_guard l(lock_);
        taken_.try_emplace(p.file - 1, t);
        copying_ = std::this_thread::get_id();
        return true;
    }
    void at(VerifiedCopy::Seam::Step& step) override {
        if (step.point != Point::beforeItem && step.point != Point::spaceCheck) note(step.item, static_cast<int>(step.point), true);
    }
    void print() const {
        std::printf("  timeline (s since the start; first–last of each step):\n"
                    "  file  card read       hashed          written         synced          durable         read back       equal\n");
        const int files = static_cast<int>(steps_.size());
        for (const auto& [item, steps] : steps_) {
            // Of many files, the first ten and the last three.
            if (files > 16 && item >= 10 && item < files - 3) {
                if (item == 10) std::printf("  ...\n");
                continue;
            }
            auto span = [&](int key, bool point) -> QString {
                const auto found = steps.find(std::make_pair(point, key));
                if (found == steps.end()) return QStringLiteral("-");
                return QString::asprintf("%.2f–%.2f", found->second.first, found->second.second);
            };
            std::printf("  %4d  %-15s %-15s %-15s %-15s %-15s %-15s %s\n", item,
                        qPrintable(span(static_cast<int>(Call::readSource), false)),
                        qPrintable(span(static_cast<int>(Point::chunk), true)), qPrintable(span(static_cast<int>(Call::write), false)),
                        qPrintable(span(static_cast<int>(Call::sync), false)),
                        qPrintable(span(static_cast<int>(Point::durable), true)),
                        qPrintable(span(static_cast<int>(Call::readBack), false)),
                        qPrintable(span(static_cast<int>(Point::verified), true)));
        }
        // How long a chunk waited, fingerprinted, for the writer: near 0 when the
        // card is behind, the ring's length in writes when the drive is.
        double lag = 0;
        size_t n = 0;
        for (const auto& [item, times] : hashed_) {
            const auto found = writes_.find(item);
            if (found == writes_.end()) continue;
            for (size_t k = 0; k < std::min(times.size(), found->second.size()); ++k, ++n) lag += found->second[k] - times[k];
        }
        if (n > 0) std::printf("  a chunk waited for the writer %.1f ms on average after it was fingerprinted\n", lag / n * 1e3);
        // Of files of one chunk: how often the copying thread fingerprints one,
        // and how long before that its reading from the card began.
        auto first = [&](int item, int key, bool point) -> std::optional<double> {
            const auto steps = steps_.find(item);
            if (steps == steps_.end()) return std::nullopt;
            const auto found = steps->second.find(std::make_pair(point, key));
            if (found == steps->second.end()) return std::nullopt;
            return found->second.first;
        };
        double cadence = 0, reading = 0;
        int gaps = 0, reads = 0;
        for (int item = 0; item < files; ++item) {
            const auto hashed = first(item, static_cast<int>(Point::chunk), true);
            const auto read = first(item, static_cast<int>(Call::readSource), false);
            if (hashed && read) {
                reading += *hashed - *read;
                ++reads;
            }
            const auto next = first(item + 1, static_cast<int>(Point::chunk), true);
            if (hashed && next) {
                cadence += *next - *hashed;
                ++gaps;
            }
        }
        if (gaps > 0 && reads > 0)
            std::printf("  a file fingerprinted every %.2f ms on average; its first card read began %.2f ms before\n",
                        cadence / gaps * 1e3, reading / reads * 1e3);
    }

    // Where the copying thread's time goes, file by file: from taking a file up
    // to having fingerprinted it (the look-ups, the card's bytes awaited, its
    // temporary file made unless it was made ahead, the fingerprint), and from
    // there to taking up the next (handing the bytes to a writer, and at the
    // end of a batch, while two batches are being finished, waiting for the
    // older one to be named). The card
    // is waited for when the last read of a file (its end) began after the
    // copy took the file up.
    void printCopyingThread(const std::vector<int64_t>& sizes) const {
        auto step = [&](int item, int key, bool point, bool firstTime) -> std::optional<double> {
            const auto steps = steps_.find(item);
            if (steps == steps_.end()) return std::nullopt;
            const auto found = steps->second.find(std::make_pair(point, key));
            if (found == steps->second.end()) return std::nullopt;
            return firstTime ? found->second.first : found->second.second;
        };
        const VerifiedCopy::Tuning tuning;
        std::set<int> closing;  // files that close a batch
        int inBatch = 0;
        int64_t bytes = 0;
        for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
            ++inBatch;
            bytes += sizes[i];
            if (inBatch >= tuning.batchFiles || bytes >= tuning.batchBytes) {
                closing.insert(i);
                inBatch = 0;
                bytes = 0;
            }
        }
        double copying = 0, after = 0, afterClosing = 0, card = 0;
        int files = 0, closed = 0;
        for (int i = 0; i + 1 < static_cast<int>(sizes.size()); ++i) {
            const auto taken = taken_.find(i), next = taken_.find(i + 1);
            const auto hashed = step(i, static_cast<int>(Point::chunk), true, true);
            if (taken == taken_.end() || next == taken_.end() || !hashed) continue;
            copying += *hashed - taken->second;
            if (closing.contains(i)) {
                afterClosing += next->second - *hashed;
                ++closed;
            } else {
                after += next->second - *hashed;
            }
            if (const auto read = step(i, static_cast<int>(Call::readSource), false, false))
                card += std::max(0.0, *read - taken->second);
            ++files;
        }
        if (files == 0) return;
        std::printf("  the copying thread, per file on average: %.2f ms from taking it up to its fingerprint (of which "
                    "about %.2f ms waiting for the card's bytes), %.2f ms handing it over; %.1f ms at the end of each "
                    "of %d batches (waiting for the older of two batches being finished to be named)\n",
                    copying / files * 1e3, card / files * 1e3, after / std::max(1, files - closed) * 1e3,
                    closed ? afterClosing / closed * 1e3 : 0.0, closed);
        std::printf("  copying thread total: %.2f s to the fingerprints (%.2f s waiting for the card) + %.2f s handing "
                    "over + %.2f s at batch ends; temporary files: %d made ahead, %d by the copying thread; %zu volume syncs\n",
                    copying, card, after, afterClosing, madeAhead_, madeByCopy_, volumeSyncs_.size());
    }

    // Of files finished in batches (closed as a run closes them), how long a
    // batch took on average: to copy (first card read to last write begun), to
    // be made durable (last write begun to synced, which waits for the batch
    // before to be read back), to be read back, to be named.
    void printBatches(const std::vector<int64_t>& sizes) const {
        const VerifiedCopy::Tuning tuning;
        std::vector<std::vector<int>> batches(1);
        int64_t bytes = 0;
        for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
            batches.back().push_back(i);
            bytes += sizes[i];
            if (static_cast<int>(batches.back().size()) >= tuning.batchFiles || bytes >= tuning.batchBytes) {
                batches.emplace_back();
                bytes = 0;
            }
        }
        if (batches.back().empty()) batches.pop_back();
        if (batches.size() == sizes.size()) return;  // each file on its own: the timeline above says it all
        double copy = 0, durable = 0, readBack = 0, naming = 0;
        for (const std::vector<int>& batch : batches) {
            auto span = [&](int key, bool point, bool first) {
                double t = first ? 1e9 : 0;
                for (const int item : batch) {
                    const auto steps = steps_.find(item);
                    if (steps == steps_.end()) continue;
                    const auto found = steps->second.find(std::make_pair(point, key));
                    if (found != steps->second.end()) t = first ? std::min(t, found->second.first) : std::max(t, found->second.second);
                }
                return t;
            };
            const double lastWrite = span(static_cast<int>(Call::write), false, false);
            const double synced = span(static_cast<int>(Call::sync), false, true);
            copy += lastWrite - span(static_cast<int>(Call::readSource), false, true);
            durable += synced - lastWrite;
            readBack += span(static_cast<int>(Call::readBack), false, false) - synced;
            naming += span(static_cast<int>(Call::name), false, false) - span(static_cast<int>(Point::verified), true, true);
        }
        const double k = 1e3 / static_cast<double>(batches.size());
        std::printf("  %zu batches; a batch on average: copied in %.0f ms, durable %.0f ms after its last write, read back "
                    "in %.0f ms, named in %.0f ms (the next batch is copied meanwhile)\n",
                    batches.size(), copy * k, durable * k, readBack * k, naming * k);
    }

private:
    void note(int item, int key, bool point) {
        const double t = since(start_);
        std::lock_guard l(lock_);
        // The n-th chunk fingerprinted, and the n-th write begun, of each file.
        if (point && key == static_cast<int>(Point::chunk)) hashed_[item].push_back(t);
        if (!point && key == static_cast<int>(Call::write)) writes_[item].push_back(t);
        auto [it, fresh] = steps_[item].try_emplace(std::make_pair(point, key), t, t);
        if (!fresh) it->second.second = t;
    }
    Clock::time_point start_ = Clock::now();
    std::mutex lock_;
    std::map<int, std::map<std::pair<bool, int>, std::pair<double, double>>> steps_;
    std::map<int, std::vector<double>> hashed_, writes_;
    std::map<int, double> taken_;       // when the copying thread took each file up
    std::thread::id copying_;
    int madeAhead_ = 0, madeByCopy_ = 0;  // temporary files made off and on the copying thread
    std::vector<double> volumeSyncs_;   // when each sync of the whole volume began
};

}  // namespace CopyBench
