#pragma once
#include "WendleModel/Colours/ColourHooks.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QColor;
class QColorDialog;
class QWidget;

namespace wendle {

// The one colour panel of the process: a colour dialog of our own (not the
// desktop's), without buttons or alpha, made on first use and kept. It floats
// beside the window without taking the keyboard, so the board keeps typing,
// unless the user's keyboard opened it: then its first control has the
// keyboard, and Esc (or its closing while it holds the keyboard) gives the
// keyboard back to where it was. It hands every colour the user moves to (a
// drag sends many) to the listener of the last opener.
class ColourPanel final : public QObject {
    Q_OBJECT
public:
    static ColourPanel& shared();

    // While one made with `keyboard` true lives, openings are the keyboard's
    // (a key on the control that opens the panel, a menu item picked by keys).
    class ByKeyboard {
    public:
        explicit ByKeyboard(bool keyboard);
        ~ByKeyboard();
        ByKeyboard(const ByKeyboard&) = delete;
        ByKeyboard& operator=(const ByKeyboard&) = delete;

    private:
        bool before_;
    };

    // Drops the earlier listener, takes the request's target and title, shows
    // its colour (white when it has none) before listening, then listens and
    // shows the panel in front.
    void open(ColourRequest request);
    // On the next turn of the event loop: when the panel still colours
    // `target`, forgets the listener and the target and hides the panel.
    static void close(const QString& target);

    QColorDialog* dialog();
    const std::optional<QString>& target() const { return target_; }
    bool listening() const { return bool(change_); }

protected:
    // A click (not on a button) or Return in a panel opened on no colour that
    // leaves it at its white is white chosen: the dialog says no change of its
    // own. The panel hiding while it holds the keyboard gives the keyboard back.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ColourPanel() = default;
    void changed(const QColor& colour);
    void chooseWhiteWhenUnchanged();
    void takeKeyboard();
    void followKeyboard(QEvent::Type type);
    void giveKeyboardBack();

    std::function<void(const QString&)> change_;
    std::optional<QString> target_;
    QPointer<QColorDialog> dialog_;
    // Opened on no colour, and no colour chosen since.
    bool noColourYet_ = false;
    // An opening now is the keyboard's (see ByKeyboard).
    bool byKeyboard_ = false;
    // The panel is the active window.
    bool holdsKeyboard_ = false;
    // Where the keyboard was when the panel last opened, outside it.
    QPointer<QWidget> returnTo_;
    QPointer<QWidget> returnWindow_;
};

}  // namespace wendle
