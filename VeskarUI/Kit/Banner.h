#pragma once
#include <QWidget>

class QHBoxLayout;

// A coloured one-line band with an icon, a title, a detail and buttons.
class Banner : public QWidget {
    Q_OBJECT
public:
    enum class Tone { red, green, grey };
    Banner(Tone tone, const QString& title, const QString& detail, QWidget* parent = nullptr);
    static QColor background(Tone tone, const QPalette& palette);
    QHBoxLayout* buttons() const { return buttons_; }
    // Shows another title and detail (nothing changes when they are the same).
    void setText(const QString& title, const QString& detail);
    // The title and detail as given, joined by a space.
    QString shownText() const;
    // What fits the band's width: the title, then the detail, ended with "…"
    // where the rest does not fit, on one line whatever the names hold.
    QString fittedText() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    class Line;
    Tone tone_;
    Line* text_;
    QHBoxLayout* buttons_;
};
