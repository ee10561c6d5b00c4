#pragma once
#include "VeskarModel/AppModelRecords.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The menu-bar popover: whether it shows, the card it is about (its focus),
// the form shown inside it, and the pop-up held back while the intro or a
// folder set-up shows. The model owns one (AppModel::popover()), made with
// what it needs of the rest, and announces its changes as its fields
// (Field::popoverShown, popoverFocus, popoverForm).
class Popover final : public QObject {
    Q_OBJECT

public:
    using Form = ModelRecords::PopoverForm;
    enum class Part { shown, focus, form };
    // What the popover needs of the rest of the program (one not given: nothing holds, none pops up).
    struct Links {
        std::function<void()> opened;                        // each time it opens
        std::function<bool()> holding;                       // whether pop-ups are held back now
        std::function<void(const QString& key)> popUp;       // brings it up about the key now
        std::function<bool(const QString& key)> stillWants;  // whether a held pop-up is still wanted
    };

    explicit Popover(Links links, QObject* parent = nullptr);
    Popover(const Popover&) = delete;
    Popover& operator=(const Popover&) = delete;

    // Each assignment is announced, equal or not.
    bool shown() const;
    void setShown(bool shown);
    const std::optional<QString>& focus() const;
    void setFocus(std::optional<QString> card);
    // A form moves the focus to its card; none leaves the focus where it is.
    const std::optional<Form>& form() const;
    void setForm(std::optional<Form> form);

    // Brings the popover up about a card (or any pop-up key) now, or holds the
    // latest request while pop-ups are held back.
    void popUpOrHold(const QString& key);
    // The pop-up held back meanwhile (none: none is).
    const std::optional<QString>& held() const;
    // Lets the held pop-up through once nothing holds it back, if still wanted; or forgets it.
    void releaseHeld();
    void forgetHeld();

signals:
    void changed(Popover::Part part);

private:
    bool holding() const;
    void onThread() const;

    Links links_;
    bool shown_ = false;
    std::optional<QString> focus_;
    std::optional<Form> form_;
    std::optional<QString> held_;
};
