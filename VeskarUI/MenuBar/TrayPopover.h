#pragma once
#include <QWidget>
#include <functional>

class AppModel;
class MenuPopoverView;

// The frameless, translucent window that holds the tray popover's content on
// a rounded panel. It fits the content as it changes, keeping the edge that
// faces the panel where it is. Escape closes it (with a form open, Escape is
// the form's Cancel), and so does lost activation.
class TrayPopover : public QWidget {
    Q_OBJECT
public:
    static inline const QString name = QStringLiteral("trayPopover");
    // The panel's margin around the content (room for its rounded edge).
    static constexpr int margin = 1;

    explicit TrayPopover(AppModel& model, QWidget* parent = nullptr);
    MenuPopoverView* view() const { return view_; }

    // Shows the window with its top-left corner at `corner`, inside `area`
    // (the available area of its screen) as it widens; `fromBottom`: it
    // rises from a bottom panel (its bottom edge stays put as it grows).
    // `activate`: it takes the keyboard (the user asked for it); otherwise it
    // is shown without ever being activated or focused.
    void open(const QPoint& corner, const QRect& area, bool fromBottom, bool activate);

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
    // Keeps the edge facing the panel where it is, and the left edge where
    // the window opened as far as the area lets the window's width.
    void follow();
    // The window's left edge for its width: where it opened, inside the area.
    int left() const;
    // An unactivated popover whose form needs typing in becomes an activated one.
    void takeKeyboard();

    MenuPopoverView* view_;
    bool fromBottom_ = false;
    // Rising from a bottom panel: the line just under the window's bottom edge.
    int panelEdge_ = 0;
    QRect area_;
    int openedX_ = 0;
    bool wasActive_ = false;
    bool reopening_ = false;
};
