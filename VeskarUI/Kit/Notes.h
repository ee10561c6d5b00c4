#pragma once
#include "VeskarCore/Media/CameraClock.h"
#include "VeskarCore/Media/Check1Result.h"

#include <QWidget>
#include <optional>

class QLabel;
class QPainter;
class StatusDot;

// Small status notes shared by the drive rows, card pages, backup views and the
// tray popover. Each is a function of its inputs and the palette.

// A status dot and one line of plain text; no dot when there is no status.
class StatusLabel : public QWidget {
    Q_OBJECT
public:
    StatusLabel(std::optional<Status> status, const QString& text, QWidget* parent = nullptr);
    // The same label drawn into `area` (a table cell): the dot centred on the
    // line, then the text in `ink`, cut with an ellipsis to fit one line.
    static void paint(QPainter& painter, const QRect& area, std::optional<Status> status, const QString& text,
                      const QColor& ink, const QPalette& palette);
    static constexpr int spacing = 6;
};

// A rounded, tinted surface with a symbol and text: the base of the notes below.
class NoteSurface : public QWidget {
    Q_OBJECT
public:
    // `light` is the light-glass form (white fill, thin tinted border); without
    // glass on this platform it is never asked for.
    NoteSurface(const QColor& tint, bool lightGlass, QWidget* parent = nullptr);
    QColor fill() const;

protected:
    void paintEvent(QPaintEvent*) override;
    float fillOpacity_ = 0.12f;

private:
    QColor tint_;
    bool lightGlass_;
};

// "The <camera>'s clock looks wrong" with the date its clips say.
class ClockNote : public NoteSurface {
    Q_OBJECT
public:
    explicit ClockNote(const CameraClock::Wrong& wrong, QWidget* parent = nullptr);
    static QString message(const CameraClock::Wrong& wrong);

protected:
    // The title and the message keep the height of their lines at the width they are given, so
    // a window fixed to its content's hint never squeezes it.
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
};

// Every file has one checked copy on a drive; keep a second before formatting.
class SecondCopyNote : public NoteSurface {
    Q_OBJECT
public:
    SecondCopyNote(const QString& drive, bool onGlass, QWidget* parent = nullptr);
    static QString text(const QString& drive);
};

// The files are only on this computer.
class OnlyOnComputerNote : public NoteSurface {
    Q_OBJECT
public:
    explicit OnlyOnComputerNote(bool onGlass, QWidget* parent = nullptr);
    static QString text();
};

// The tray popover's short coloured answer with its symbol.
class PopUpAnswer : public QWidget {
    Q_OBJECT
public:
    PopUpAnswer(const QString& text, const QString& symbol, bool safe, QWidget* parent = nullptr);
    static QColor colour(bool safe, const QPalette& palette);

protected:
    // The words' weight goes with the scheme, as their colour does.
    void changeEvent(QEvent* event) override;

private:
    QFont wordsFont() const;
    QLabel* words_;
};
