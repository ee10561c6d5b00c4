#pragma once
// The plugged-in drives' sessions as tests set and read them: a stand-in
// drive no volume brought gets its session from AppModel::openDrive, and its
// values (where it is mounted, what the latest read found, the busy line, a
// job under way) are set through the session's own setters; every drive's
// session is read through AppModel::pluggedDrives and plugged(id). Nothing
// here reaches a private member of the model.
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/DriveList.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

struct StandInDrives {
    // The catalogued drives as the model has them, edited as a vector: the
    // edits are handed to the model (AppModel::standInDrives) when the
    // expression or the loop that asked for them ends. Announces nothing.
    class Records {
    public:
        explicit Records(AppModel& m) : m_(m), records_(m.driveList().all()) {}
        ~Records() { m_.standInDrives(std::move(records_)); }
        Records(const Records&) = delete;
        Records& operator=(const Records&) = delete;
        Records& operator=(std::vector<DriveRecord> all) {
            records_ = std::move(all);
            return *this;
        }
        operator const std::vector<DriveRecord>&() const { return records_; }
        std::vector<DriveRecord>::iterator begin() { return records_.begin(); }
        std::vector<DriveRecord>::iterator end() { return records_.end(); }
        void push_back(DriveRecord d) { records_.push_back(std::move(d)); }
        bool empty() const { return records_.empty(); }
        void clear() { records_.clear(); }
        DriveRecord& front() { return records_.front(); }

    private:
        AppModel& m_;
        std::vector<DriveRecord> records_;
    };
    static Records records(AppModel& m) { return Records(m); }

    // Whether any drive's session holds a value in the field or getter.
    template <class Get>
    static bool anyDrive(const AppModel& m, Get get) {
        const DriveSessions& all = m.pluggedDrives();
        return std::any_of(all.begin(), all.end(), [&](const auto& entry) { return bool(std::invoke(get, *entry.second)); });
    }
    // The drives whose sessions hold a value in the field or getter, in id order.
    template <class Get>
    static QStringList drivesWith(const AppModel& m, Get get) {
        QStringList ids;
        for (const auto& [id, session] : m.pluggedDrives())
            if (std::invoke(get, *session)) ids << id;
        return ids;
    }
    // Runs `edit` on every drive's session.
    template <class Edit>
    static void eachDrive(AppModel& m, Edit edit) {
        QStringList ids;
        for (const auto& [id, session] : m.pluggedDrives()) ids << id;
        for (const QString& id : ids)
            if (DriveSession* session = m.plugged(id)) edit(*session);
    }
    // Takes the job's stand-in, or its progress, from every drive's session.
    static void clearJobs(AppModel& m, DriveSession::Job job) {
        eachDrive(m, [job](DriveSession& s) { s.holdJob(job, std::nullopt); });
    }
    static void clearProgress(AppModel& m, DriveSession::Job job) {
        eachDrive(m, [job](DriveSession& s) { s.showProgress(job, std::nullopt); });
    }
    // Whether any drive's files are watched.
    static bool anyWatched(const AppModel& m) { return anyDrive(m, &DriveSession::watched); }

    // One value of the drives' sessions (what the latest read found, the
    // busy line), set and read like a map by drive id through the session's
    // getter and setter: setting a value opens the drive's session.
    template <class V>
    class SeenField {
    public:
        using Get = const std::optional<V>& (DriveSession::*)() const;
        using Set = std::function<void(DriveSession&, std::optional<V>)>;
        // The drive's value, set through its session's setter.
        class Slot {
        public:
            Slot(DriveSession& session, const Set& set) : session_(session), set_(set) {}
            Slot& operator=(V value) {
                set_(session_, std::move(value));
                return *this;
            }

        private:
            DriveSession& session_;
            const Set& set_;
        };
        SeenField(AppModel& m, Get get, Set set) : m_(m), get_(get), set_(std::move(set)) {}
        SeenField& operator=(const SeenField&) = delete;
        Slot operator[](const QString& id) { return Slot(m_.openDrive(id), set_); }
        const V& at(const QString& id) const { return values().at(id); }
        void erase(const QString& id) {
            if (DriveSession* session = m_.plugged(id)) set_(*session, std::nullopt);
        }
        void clear() {
            eachDrive(m_, [this](DriveSession& s) { set_(s, std::nullopt); });
        }
        SeenField& operator=(const std::map<QString, V>& all) {
            clear();
            for (const auto& [id, value] : all) (*this)[id] = value;
            return *this;
        }

    private:
        SessionValues<V> values() const { return {m_.pluggedDrives(), get_}; }
        AppModel& m_;
        Get get_;
        Set set_;
    };
    // The same for a flag of what the latest read found.
    class SeenFlag {
    public:
        using Get = bool (DriveSession::*)() const;
        using Set = void (DriveSession::*)(bool);
        SeenFlag(AppModel& m, Get get, Set set) : m_(m), get_(get), set_(set) {}
        bool contains(const QString& id) const {
            const DriveSession* session = std::as_const(m_).plugged(id);
            return session && (session->*get_)();
        }
        void insert(const QString& id) { (m_.openDrive(id).*set_)(true); }
        void clear() {
            eachDrive(m_, [this](DriveSession& s) { (s.*set_)(false); });
        }

    private:
        AppModel& m_;
        Get get_;
        Set set_;
    };
    static SeenField<QString> mounts(AppModel& m) {
        return {m, &DriveSession::mount, [](DriveSession& s, std::optional<QString> v) { s.setMount(std::move(v)); }};
    }
    static SeenField<VolumeClassification> classifications(AppModel& m) {
        return {m, &DriveSession::classification,
                [](DriveSession& s, std::optional<VolumeClassification> v) { s.setClassification(std::move(v)); }};
    }
    static SeenField<AppModel::OtherDrive> otherDrives(AppModel& m) {
        return {m, &DriveSession::other, [](DriveSession& s, std::optional<AppModel::OtherDrive> v) { s.setOther(std::move(v)); }};
    }
    static SeenFlag freshMounts(AppModel& m) { return {m, &DriveSession::freshMount, &DriveSession::setFreshMount}; }
    static SeenFlag twins(AppModel& m) { return {m, &DriveSession::twin, &DriveSession::setTwin}; }
    // The line of every drive's and card's work under way, by id.
    static std::map<QString, QString> busyLines(const AppModel& m) {
        std::map<QString, QString> lines;
        for (const auto& [id, session] : m.pluggedDrives())
            if (session->busy()) lines[id] = *session->busy();
        return lines;
    }
    static SeenField<QString> busy(AppModel& m) {
        return {m, &DriveSession::busy, [](DriveSession& s, std::optional<QString> v) { s.setBusy(std::move(v)); }};
    }
    // The backup check's results or marks kept with the working drives, set
    // like a map by drive id through the check's seams (announcing nothing).
    template <class V>
    class Kept {
    public:
        using Set = void (BackupCheck::*)(const QString&, std::optional<V>);
        using Held = QStringList (BackupCheck::*)() const;
        Kept(AppModel& m, Set set, Held held) : m_(m), set_(set), held_(held) {}
        class Slot {
        public:
            Slot(Kept& kept, QString id) : kept_(kept), id_(std::move(id)) {}
            Slot& operator=(V value) {
                (kept_.m_.backupCheck().*kept_.set_)(id_, std::move(value));
                return *this;
            }

        private:
            Kept& kept_;
            QString id_;
        };
        Slot operator[](const QString& id) { return Slot(*this, id); }
        void erase(const QString& id) { (m_.backupCheck().*set_)(id, std::nullopt); }
        void clear() {
            for (const QString& id : held()) erase(id);
        }
        QStringList held() const { return (m_.backupCheck().*held_)(); }

    private:
        AppModel& m_;
        Set set_;
        Held held_;
    };
    static Kept<Check2Result> check2(AppModel& m) { return {m, &BackupCheck::standInResult, &BackupCheck::checked}; }
    static Kept<BackupMarks> backupMarks(AppModel& m) { return {m, &BackupCheck::standInMarks, &BackupCheck::marked}; }

    // Progress of getting to know the drive, and of its settling, as its jobs report it.
    static void knowProgress(AppModel& m, const QString& d, int64_t done, int64_t total) {
        m.openDrive(d).knowProgressed(done, total);
    }
    static void settleProgress(AppModel& m, const QString& d, int64_t done, int64_t total) {
        m.openDrive(d).settleProgressed(done, total);
    }
};
