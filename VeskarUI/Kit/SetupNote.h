#pragma once
#include <QWidget>

class QLabel;
class QVBoxLayout;

// A coloured note of a set-up page: the tone's symbol, the text (wrapping) and
// room for more under it, on a rounded fill of the tone.
class SetupNote : public QWidget {
    Q_OBJECT
public:
    enum class Tone { blue, green, amber, grey };
    SetupNote(Tone tone, const QString& text, QWidget* parent = nullptr);
    Tone tone() const { return tone_; }
    QString text() const;
    // Where the extra content under the text goes.
    QVBoxLayout* extra() const { return extra_; }

    // The tone's symbol, ink and fill on the palette.
    static QString symbol(Tone tone);
    static QColor ink(Tone tone, const QPalette& palette);
    static QColor fill(Tone tone, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Tone tone_;
    QLabel* text_;
    QVBoxLayout* extra_;
};
