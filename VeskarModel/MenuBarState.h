#pragma once
#include <QString>

// How the plugged-in cards stand, as the system tray item shows it: a card
// being read, checked or copied (a progress ring with the mean fraction),
// some card with files missing from the working drive (a red ring), every
// card backed up (a green dot), or nothing to report (the bare glyph).
class MenuBarState {
public:
    enum class Kind { progress, plain, missing, backed };

    static MenuBarState progress(double fraction) { return MenuBarState(Kind::progress, fraction); }
    static MenuBarState plain() { return MenuBarState(Kind::plain, 0); }
    static MenuBarState missing() { return MenuBarState(Kind::missing, 0); }
    static MenuBarState backed() { return MenuBarState(Kind::backed, 0); }

    Kind kind() const { return kind_; }
    // The progress fraction; 0 for the other kinds.
    double fraction() const { return fraction_; }

    // A progress fraction in steps of 1/40 (0 for anything at or below 0, at
    // most 1, halves away from zero), so the icon changes at most 41 times
    // during a copy; other kinds unchanged.
    MenuBarState rounded() const;
    // The tray item's tooltip and the label screen readers speak.
    QString toolTip() const;
    QString spokenLabel() const;

    bool operator==(const MenuBarState&) const = default;

private:
    MenuBarState(Kind kind, double fraction) : kind_(kind), fraction_(fraction) {}
    Kind kind_;
    double fraction_;
};
