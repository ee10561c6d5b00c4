#pragma once
#include "VeskarUI/Kit/Banner.h"
#include "VeskarUI/Kit/CrumbBar.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarUI/Kit/Shapes.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <optional>

class FlowRow;
class QGridLayout;
class QHBoxLayout;
class QLayout;
class QToolButton;
class QVBoxLayout;

// The shared blocks the offload area's pages are built from. Every text that
// may come from outside (drive names, paths, cameras) is shown as plain text.

// A label that never reads its text as markup.
QLabel* plainLabel(const QString& text, const QFont& font, double opacity = 1.0, QWidget* parent = nullptr);
// A label drawn like plainLabel's, with a limit on its lines (see LineLimitedLabel).
LineLimitedLabel* limitedLabel(int lines, const QFont& font, double opacity, QWidget* parent);
// One line of a row that is a button (a card's, a drive's): cut with "…"
// where the row is too narrow, in the window's text colour, not the button's.
LineLimitedLabel* rowLine(const QString& text, const QFont& font, double opacity, const QString& name, QWidget* row);
// The same on as many lines as its text takes: a name with no space in it is
// broken where the width runs out, never drawn past the label's edge.
LineLimitedLabel* wrappingLabel(const QString& text, const QFont& font, double opacity, QWidget* parent);

// Whether a widget with the focus uses Return itself (a text field, a spin
// box, an editable list), so a window's default action leaves Return to it.
bool takesReturn(const QWidget* focus);

// The push button inside `within` that the user moved the keyboard focus to
// (a button that is not a switch or a box to tick; with Tab, so it shows its
// focus), or none: Return presses it rather than the window's default action.
// A focus the window gave itself on opening leaves Return to the default.
QAbstractButton* focusedButton(const QWidget* within);

// Takes every item out of the layout (nested layouts included): their widgets
// leave at once and are deleted later, so a button may empty the layout it
// sits in from its own click.
void emptyLayout(QLayout* layout);
// Gives the focus to a control made in place of the one that had it: shown
// now, since a control added to a shown layout shows only on the layout's next
// turn, and a hidden one takes no focus.
void focusMadeAgain(QWidget* control);

// A thin line across a page, in the text colour at `opacity`.
QFrame* divider(QWidget* parent, double opacity = 0.12);

// The body of a sheet that is as wide as `width` and as tall as the body's
// texts wrap to at that width: a long name never widens the sheet.
QWidget* fixedWidthBody(QWidget* sheet, int width);

// The centred secondary sentence of a page with nothing else to show: at
// most four lines, then "…" (whole in its tip), so a long name never widens it.
class Placeholder : public QWidget {
    Q_OBJECT
public:
    explicit Placeholder(const QString& text, QWidget* parent = nullptr);
    QString text() const;

private:
    QLabel* label_;
};

// The band at the top of a drive or card page: the ring, the title (whole,
// wrapping when it must), the detail (at most two lines, then "…"), and the
// page's buttons, beside the texts where they fit and below them otherwise.
class StatusHeader : public QWidget {
    Q_OBJECT
public:
    struct Content {
        HeaderRing::Kind ring = HeaderRing::Empty{};
        QString title;
        QString detail;
        std::optional<Status> dot;
        std::optional<QString> subdetail;
        std::optional<QString> note;
    };
    // The width the texts keep beside the buttons before these go below.
    static constexpr int minimumTextWidth = 320;

    explicit StatusHeader(const Content& content, QWidget* parent = nullptr);
    void setContent(const Content& content);
    // The row the page puts its buttons in.
    FlowRow* buttons() const { return buttons_; }
    // Whether the buttons stand beside the texts (else below them).
    bool buttonsBeside() const { return beside_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void fitButtons(int width);
    void placeButtons(bool beside);

    HeaderRing* ring_;
    QLabel *title_, *subdetail_;
    LineLimitedLabel *detail_, *note_;
    StatusDot* dot_;
    FlowRow* buttons_;
    QGridLayout* grid_ = nullptr;
    bool beside_ = true;
};

// A line of text that keeps the width it has when every number in it is as
// long as its longest number.
class CountingLine : public QLabel {
    Q_OBJECT
public:
    explicit CountingLine(const QString& text, QWidget* parent = nullptr);
    void setLine(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// The text colour of a disabled button (the desktop's disabled colour).
QColor disabledInk(const QPalette& palette);

// The two button looks: primary (white on the system blue) and secondary
// (plain text on a neutral surface with a faint outline).
class KitButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { primary, secondary };
    KitButton(Kind kind, const QString& text, QWidget* parent = nullptr);
    Kind kind() const { return kind_; }
    QSize sizeHint() const override;
    // A button is never narrower than its text, unless it may shrink: then a
    // title longer than the room ends in "…" and is given whole as its tip (a
    // title made of names a user chose, which may be of any length).
    QSize minimumSizeHint() const override;
    void setShrinks(bool shrinks);
    // A title longer than the room goes on to further lines, taller, rather
    // than widening the window (a title that must be read whole before the
    // button is pressed, made of names of any length).
    void setWraps(bool wraps);
    bool hasHeightForWidth() const override { return wraps_; }
    int heightForWidth(int width) const override;
    // The title as drawn at the button's width (its lines joined by a space).
    QString shownTitle() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The title's lines at the button's width `width`, as a wrapping one
    // breaks them: at spaces, or anywhere in a word longer than the room.
    QStringList titleLines(int width) const;

    Kind kind_;
    bool shrinks_ = false;
    bool wraps_ = false;
    bool tipIsTitle_ = false;
};

// The drive symbol of both bars: a computer for a folder on this computer, else a drive.
QString driveSymbol(const QString& driveName);

// A drive and a path on it; each crumb opens its path.
class PathBar : public CrumbBar {
    Q_OBJECT
public:
    PathBar(const std::optional<QString>& label, const QString& drive, const std::optional<QString>& path,
            const QString& emptyText, const QString& help, std::function<void(const QString&)> open,
            QWidget* parent = nullptr);
};

// The folder a browser shows, with a back button; Ctrl+Up goes up.
class FolderBar : public CrumbBar {
    Q_OBJECT
public:
    FolderBar(const QString& drive, const QString& folder, std::function<void()> up,
              std::function<void(const QString&)> open, QWidget* parent = nullptr);

protected:
    // The back button's chevron is tinted again when the palette changes.
    void changeEvent(QEvent* event) override;

private:
    void tintBack();
    QToolButton* back_;
};

// The name cell of file lists: a tinted symbol in a 16 px column and the name on one line.
class FileName : public QWidget {
    Q_OBJECT
public:
    FileName(const QString& symbol, const QColor& tint, const QString& name, QWidget* parent = nullptr);
};

// The grey line at the foot of a page, centred; a line longer than the page
// ends in "…" (the whole line is its tip) rather than widening the window.
class StatusBar : public LineLimitedLabel {
    Q_OBJECT
public:
    explicit StatusBar(const QString& text, QWidget* parent = nullptr);
};
