#pragma once
#include <QKeyCombination>
#include <QObject>

#include <functional>

// A key of the whole program (Settings…'s Ctrl+Comma, Quit's Ctrl+Q), pressed
// in any of its windows. The menu items sit in the main window's menu bar, so
// their shortcuts cannot fire while a dialog holds that window, while the
// window is hidden or before it was ever made; then the key reaches the window
// in front as a key press, and this answers it.
class ProgramKey final : public QObject {
    Q_OBJECT
public:
    ProgramKey(QKeyCombination key, std::function<void()> pressed, QObject* parent = nullptr);
    ~ProgramKey() override;
    // While `when` answers true the key is this one's in every window, also
    // where a menu item's shortcut of the same key would take it.
    void takeOverShortcutWhen(std::function<bool()> when);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QKeyCombination key_;
    std::function<void()> pressed_;
    std::function<bool()> takeOver_;
};
