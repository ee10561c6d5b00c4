#pragma once
#include <QProxyStyle>

// The program's style, set once for the whole application: Fusion, with the
// one change every view needs. Fusion outlines a tick box in a shade darker
// than the window, which is lost on a dark window against the box's dark
// fill; there the box is outlined in the tertiary ink instead, so an empty box
// is still seen to be one, in the offload and the planning views alike.
class AppStyle : public QProxyStyle {
public:
    AppStyle();
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
