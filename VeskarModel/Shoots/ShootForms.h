#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Media/CardMedia.h"
#include "VeskarCore/Shoots/AddToShootPlan.h"
#include "VeskarCore/Shoots/NewShootPlan.h"
#include "VeskarModel/AppModelRecords.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

class ShootFormsHost;

// The new-project and add-to-project forms and the offer to make the folders
// a card's destination needs: which one is open for which card (in the main
// window, or in the popover while it shows one), the project the add-to form
// offers first, and the work that makes a project's folders and then
// remembers where the card's files go (the drive and the catalog off the GUI
// thread, the forms closed once it landed). A project's folders are made once
// at a time: asked again while they are being made, nothing more is done, but
// another destination of that project agreed to meanwhile is made once that
// work is over. It
// reaches the program only through ShootFormsHost and tells its listeners
// through `changed`; work still running lands nowhere once it is gone.
class ShootForms final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;
    using AddFolders = ModelRecords::AddFolders;
    // What of the forms changed.
    enum class Part { newShootFor, addToShootFor, addFolders, preferredShoot };

    explicit ShootForms(ShootFormsHost& host);
    ~ShootForms() override;
    ShootForms(const ShootForms&) = delete;
    ShootForms& operator=(const ShootForms&) = delete;

    // The card whose form shows in the main window (none: it is closed), and
    // the add-folders offer; each assignment is told, equal or not.
    const std::optional<QString>& newShootFor() const { return newShootFor_; }
    void setNewShootFor(std::optional<QString> value);
    const std::optional<QString>& addToShootFor() const { return addToShootFor_; }
    void setAddToShootFor(std::optional<QString> value);
    const std::optional<AddFolders>& addFolders() const { return addFolders_; }
    void setAddFolders(std::optional<AddFolders> value);
    // The project the add-to form offers first.
    const std::optional<AddToShoot::Shoot>& preferredShoot() const { return preferredShoot_; }
    void setPreferredShoot(std::optional<AddToShoot::Shoot> value);

    // Opens a form for the card in the main window, or in the popover while it
    // shows one; the other form closes.
    void openNewShootForm(const QString& card);
    void showAddTo(const QString& card, const AddToShoot::Shoot& shoot);
    // Every form closes, in the main window and the popover, and the cards
    // forget the day a form filed them under.
    void closeShootForms();
    // The add-folders offer about the card is taken back.
    void withdrawAddFolders(const QString& card);

    // Makes the project's folders, then remembers its camera folders and where
    // the card's files go: the drive and the catalog off this thread, the forms
    // closed (or the failure told, the forms left open) once it lands; ends then.
    Task createShoot(const NewShoot::Request& request, const NewShoot::Plan& plan, const std::optional<QString>& card,
                     const std::optional<CardMedia>& media);
    Task addToShoot(const AddToShoot::Plan& plan, const CardMedia& media, const std::map<QString, QString>& choices,
                    const QString& card);
    // Makes the folders of the pending offer off this thread, then reads the
    // drive and plans the card again; ends once it landed.
    Task confirmAddFolders();
    // A project's folders are being made or added to (by the forms or the add-folders offer).
    bool makingFolders() const;
    // The folders of that project on that drive are.
    bool makingFolders(const QString& drive, const QString& shoot) const;
    // Tests hold a new project being made through this: called on the making
    // thread with the project's folder before anything is made.
    void setMakeHold(std::function<void(const QString& shoot)> hold) { makeHold_ = std::move(hold); }
    // After a project was made or added to: the card files its groups under
    // the folders chosen (CardSession::fileUnder); then a quiet read of its
    // target working drive is queued when it is plugged in.
    void rememberDestinations(const std::optional<QString>& card, const std::map<QString, QString>& chosen);

signals:
    void changed(ShootForms::Part part);

private:
    // Takes a (drive, project) whose folders are to be made: false while they already are.
    bool startMaking(const std::pair<QString, QString>& making);
    // Notes the end of the work that took a (drive, project), and the
    // destination it makes when it is an add-folders offer's.
    void noteUnderWay(const std::pair<QString, QString>& making, std::optional<QString> destination, const Task& ends);
    void endMaking(const std::pair<QString, QString>& making);
    // Makes the folders of an offer the user agreed to: once the work under
    // way on the same project is over, unless that work makes these very folders.
    Task makeMissing(const AddFolders& request);
    void onThread() const;

    ShootFormsHost& host_;
    std::optional<QString> newShootFor_;
    std::optional<QString> addToShootFor_;
    std::optional<AddFolders> addFolders_;
    std::optional<AddToShoot::Shoot> preferredShoot_;
    // (drive, project) whose folders are being made or added to off this thread.
    std::set<std::pair<QString, QString>> makingFolders_;
    struct UnderWay {
        std::optional<QString> destination;
        Task ends;
    };
    std::map<std::pair<QString, QString>, UnderWay> underWay_;
    std::function<void(const QString& shoot)> makeHold_;
};
