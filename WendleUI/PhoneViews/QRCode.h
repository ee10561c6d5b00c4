#pragma once
#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

namespace wendle {

// A text drawn as a QR code (error correction M, eight pixels a module),
// black on white whatever the appearance so that phones read it in dark mode
// too, inside a white margin of kMargin; the modules stay sharp at any size.
// A text no QR code can hold fills the square with the field colour instead.
class QRCode final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kModulePixels = 8;
    static constexpr int kMargin = 6;

    explicit QRCode(QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& text() const { return text_; }
    // The code of the text, kModulePixels a module without a margin; none when
    // it cannot be made.
    static std::optional<QImage> image(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::optional<QImage> image_;
};

}  // namespace wendle
