#pragma once
#include <QColor>
#include <QObject>

#include <functional>

class QPalette;
class QWidget;

// Keeps a widget's text colour drawn from the palette around it: the colour is
// taken again whenever that palette changes (the desktop turning dark while the
// widget shows), where a colour set once would keep the old appearance. A
// colour the widget is given later by other code ends the following.
class InkFollower : public QObject {
public:
    using Colour = std::function<QColor(const QPalette&)>;
    // Sets the widget's text colour now and for as long as the widget lives
    // (the follower is its child).
    static void follow(QWidget* widget, Colour colour);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InkFollower(QWidget* widget, Colour colour);
    void apply();

    QWidget* widget_;
    Colour colour_;
    QColor applied_;
    bool applying_ = false;
};
