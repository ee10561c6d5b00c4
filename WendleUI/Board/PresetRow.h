#pragma once
#include "WendleCore/Board/Section.h"

#include <QMimeData>
#include <QWidget>
#include <memory>

namespace wendle {

// One row of the presets panel: a small drawing of the section, its title
// and what it holds. An available row lights under the pointer, adds on a
// click and drags out as "veskar-wendle-tool:preset:" and the kind; one the
// board may hold only once and already holds is dimmed and does nothing.
class PresetRow final : public QWidget {
    Q_OBJECT
public:
    PresetRow(const SectionPreset& preset, QWidget* parent = nullptr);
    SectionKind kind() const { return preset_.plan.kind; }
    void setAvailable(bool available);
    bool available() const { return available_; }
    // The second line: what it holds, or "Already on this board".
    QString aboutLine() const;
    // The second line as drawn at the row's width, wrapped onto the lines it takes.
    QStringList aboutLines() const;
    // The drag's payload; none for a row that is not available.
    std::unique_ptr<QMimeData> payload() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void chosen(SectionKind kind);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintThumb(QPainter& painter, QRectF area) const;
    QStringList aboutLines(int width) const;

    SectionPreset preset_;
    bool available_ = true;
    bool over_ = false;
    std::optional<QPointF> pressAt_;
};

}  // namespace wendle
