#pragma once
#include "VeskarModel/AppModelRecords.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class KnownDrives;

// Where the user has been: a place is a drive with the folder its browser
// showed ("" is the top), and the back and forward steps work as a web
// browser's. The folder each drive's browser shows is kept with the drive
// (KnownDrive::browseFolder). The model owns one (AppModel::navigation()),
// made with the selection it reads and the way to change it, tells it of each
// change of the selection (selected), and announces its changes as its fields
// (Field::backStack, forwardStack, browseFolder).
class Navigation final : public QObject {
    Q_OBJECT

public:
    using Place = ModelRecords::Place;
    // What changed: the back and forward stacks, or the folder a drive's browser shows.
    enum class Part { history, browseFolder };

    // `select` changes the selection as the user does (the model tells selected
    // in turn); `listed` says whether a drive is still in the drive list (every
    // drive is when not given): a drive that left it is no place to go back to.
    Navigation(KnownDrives& known, const std::optional<QString>& selection,
               std::function<void(const QString&)> select, std::function<bool(const QString&)> listed = {},
               QObject* parent = nullptr);
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    const std::vector<Place>& backStack() const { return back_; }
    const std::vector<Place>& forwardStack() const { return forward_; }
    // Steps back or forward to the place and its folder; nothing when there is none.
    void goBack();
    void goForward();
    // Shows the folder of the drive (a step back comes to the folder before
    // while the drive is selected), and the folder that holds the one shown.
    void openFolder(const QString& path, const QString& drive);
    void openEnclosingFolder(const QString& drive);
    // The selection changed from `previous`: where the user was becomes a step
    // back (but while stepping), and the drive selected shows its top.
    void selected(const std::optional<QString>& previous);
    // The drive list changed: the places of drives no longer in it go.
    void dropUnlisted();

signals:
    void changed(Navigation::Part part);

private:
    // Takes the last place of `from`, records where the user is on `to`, and goes there.
    void step(std::vector<Place>& from, std::vector<Place>& to);
    void onThread() const;
    bool isListed(const QString& drive) const;

    KnownDrives& known_;
    const std::optional<QString>& selection_;
    std::function<void(const QString&)> select_;
    std::function<bool(const QString&)> listed_;
    std::vector<Place> back_;
    std::vector<Place> forward_;
    bool navigating_ = false;
};
