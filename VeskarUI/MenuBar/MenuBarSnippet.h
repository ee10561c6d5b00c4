#pragma once
#include "VeskarModel/MenuBarState.h"

#include <QWidget>

// A small picture of the desktop's top panel that shows the user where the
// program lives: the tray glyph in one of its states beside a sample clock,
// "Tue 10:05", on a faint rounded patch. The glyph is white in a dark look,
// black in a light one; the red ring and green dot keep their colours.
class MenuBarSnippet : public QWidget {
    Q_OBJECT
public:
    explicit MenuBarSnippet(const MenuBarState& state, QWidget* parent = nullptr);

    void setState(const MenuBarState& state);
    const MenuBarState& state() const { return state_; }
    // The glyph's rectangle inside the snippet.
    QRectF glyphRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MenuBarState state_;
};
