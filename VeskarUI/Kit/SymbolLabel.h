#pragma once
#include <QColor>
#include <QLabel>

#include <functional>

// A symbol in a colour drawn from the palette around it, tinted again whenever
// that palette changes (the desktop turning dark while it shows), where a
// symbol tinted once would keep the old appearance.
class SymbolLabel : public QLabel {
    Q_OBJECT
public:
    using Colour = std::function<QColor(const QPalette&)>;
    SymbolLabel(const QString& symbol, Colour colour, int px, QWidget* parent = nullptr);
    const QString& symbol() const { return symbol_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void draw();

    QString symbol_;
    Colour colour_;
    int px_;
};
