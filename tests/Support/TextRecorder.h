#pragma once
#include <QColor>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QString>
#include <QTransform>
#include <climits>
#include <vector>

// A paint device that keeps every run of text drawn on it: the text, where it
// starts and how wide it is (in the painted device's coordinates), and its
// pen; the whole run, also where a clip hides part of it. Everything else
// drawn on it is dropped. Its size and resolution are those of `like`.
class TextRecorder : public QPaintDevice {
public:
    struct Run {
        QString text;
        QPointF at;  // the start of the baseline
        double width;
        QColor ink;
    };

    explicit TextRecorder(const QPaintDevice* like) : like_(like), engine_(this) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<Run> runs;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return like_->width();
        case PdmHeight: return like_->height();
        case PdmWidthMM: return like_->widthMM();
        case PdmHeightMM: return like_->heightMM();
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: return like_->logicalDpiX();
        case PdmDpiY: return like_->logicalDpiY();
        case PdmPhysicalDpiX: return like_->physicalDpiX();
        case PdmPhysicalDpiY: return like_->physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder* to) : QPaintEngine(AllFeatures), to_(to) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyTransform) transform_ = state.transform();
            if (state.state() & DirtyPen) ink_ = state.pen().color();
        }
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            to_->runs.push_back({item.text(), transform_.map(at), item.width(), ink_});
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}

    private:
        TextRecorder* to_;
        QTransform transform_;
        QColor ink_;
    };

    const QPaintDevice* like_;
    mutable Engine engine_;
};
