#include "TrayShots.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/MenuBar/MenuBarIcon.h"
#include "VeskarUI/MenuBar/MenuBarSnippet.h"
#include "VeskarUI/MenuBar/OrbNudgePanel.h"
#include "VeskarUI/Orb/OrbRenderer.h"
#include "VeskarUI/Orb/OrbWidget.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <utility>
#include <vector>

namespace {

const std::vector<std::pair<QString, MenuBarState>> states = {
    {"plain", MenuBarState::plain()},         {"progress-0", MenuBarState::progress(0)},
    {"progress-40", MenuBarState::progress(0.4)}, {"progress-100", MenuBarState::progress(1)},
    {"missing", MenuBarState::missing()},     {"backed", MenuBarState::backed()},
};

QLabel* picture(const QImage& image, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap::fromImage(image));
    return label;
}

// A strip of panel in its own colour with the tray icon at 22 and 44 pixels.
QImage panelStrip(const MenuBarState& state, bool dark) {
    QImage strip(120, 48, QImage::Format_ARGB32_Premultiplied);
    strip.fill(dark ? QColor(36, 36, 36) : QColor(240, 240, 240));
    QPainter p(&strip);
    p.drawImage(QPoint(12, 13), MenuBarIcon::trayImage(state, dark, 22));
    p.drawImage(QPoint(58, 2), MenuBarIcon::trayImage(state, dark, 44));
    return strip;
}

// One state on a light and a dark panel, as big as panels draw it: the
// icon at each size the tray item offers, on a strip of panel 28 pixels
// taller than the largest, in the panel's colour with its glyph colour.
QImage panelSizes(const MenuBarState& state, bool dark, double markScale = 1.0) {
    const std::vector<int> sides = {16, 22, 24, 32, 48, 64};
    QImage strip(12 + 76 * int(sides.size()), 92, QImage::Format_ARGB32_Premultiplied);
    strip.fill(dark ? QColor(36, 36, 36) : QColor(240, 240, 240));
    QPainter p(&strip);
    int x = 12;
    for (const int side : sides) {
        p.drawImage(QPoint(x + (64 - side) / 2, (92 - side) / 2), MenuBarIcon::trayImage(state, dark, side, markScale));
        x += 76;
    }
    return strip;
}

// A still of a 54-point orb at twice the pixels, drawn on the processor.
QImage processorStill(OrbMood mood, bool dark) {
    const OrbParams params = orbParams(mood, dark);
    OrbRenderer::Uniforms u;
    u.time = params.speed * 2 + 3;
    u.amp = params.amp;
    u.px = 1.6f;
    u.exposure = params.exposure;
    u.tint = params.tint;
    u.dark = dark ? 1 : 0;
    u.angle = 0.24f;
    for (int i = 0; i < 3; ++i) u.rgb[i] = params.rgb[size_t(i)];
    QImage image(108, 108, QImage::Format_ARGB32_Premultiplied);
    OrbRenderer::shared().drawOnProcessor(image, u, orbBeadCount(54));
    image.setDevicePixelRatio(2);
    return image;
}

}  // namespace

void trayStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    const bool dark = Look::isDark(QApplication::palette());
    {
        // Every state: the panel strips, light and dark, and the preview picture.
        QWidget sheet;
        auto* grid = new QGridLayout(&sheet);
        int row = 0;
        for (const auto& [name, state] : states) {
            grid->addWidget(new QLabel(name, &sheet), row, 0);
            grid->addWidget(picture(panelStrip(state, false), &sheet), row, 1);
            grid->addWidget(picture(panelStrip(state, true), &sheet), row, 2);
            grid->addWidget(picture(MenuBarIcon::preview(state, dark, 3), &sheet), row, 3);
            ++row;
        }
        grid->addWidget(picture(MenuBarIcon::appIcon(128), &sheet), row, 1);
        sheet.show();
        save(sheet, "tray-icons" + suffix);
    }
    // Each state on its own, light panel above dark, at every size offered.
    for (const auto& [name, state] : states) {
        QWidget sheet;
        auto* column = new QVBoxLayout(&sheet);
        column->addWidget(new QLabel(name, &sheet));
        column->addWidget(picture(panelSizes(state, false), &sheet));
        column->addWidget(picture(panelSizes(state, true), &sheet));
        sheet.show();
        save(sheet, "tray-icon-" + name + suffix);
    }
    {
        // The pop of turning backed up: the mark's scale at each of its frames.
        QWidget sheet;
        auto* grid = new QGridLayout(&sheet);
        for (int frame = 0; frame <= MenuBarIcon::popFrames; ++frame) {
            const double scale = MenuBarIcon::popScale(MenuBarIcon::popSeconds * frame / MenuBarIcon::popFrames);
            for (const bool darkPanel : {false, true}) {
                QImage tile(56, 56, QImage::Format_ARGB32_Premultiplied);
                tile.fill(darkPanel ? QColor(36, 36, 36) : QColor(240, 240, 240));
                QPainter p(&tile);
                p.drawImage(QPoint(4, 4), MenuBarIcon::trayImage(MenuBarState::backed(), darkPanel, 48, scale));
                p.end();
                grid->addWidget(picture(tile, &sheet), darkPanel ? 1 : 0, frame);
            }
        }
        sheet.show();
        save(sheet, "tray-icon-pop" + suffix);
    }
    {
        QWidget sheet;
        auto* column = new QVBoxLayout(&sheet);
        for (const auto& [name, state] : states) column->addWidget(new MenuBarSnippet(state, &sheet));
        sheet.show();
        save(sheet, "tray-snippet" + suffix);
    }
    {
        // The moods as stills, side 54 at twice the pixels.
        QWidget sheet;
        auto* grid = new QGridLayout(&sheet);
        const std::vector<std::pair<QString, OrbMood>> moods = {{"checking", OrbMood::checking},
                                                                {"safe", OrbMood::safe},
                                                                {"missing", OrbMood::missing},
                                                                {"waiting", OrbMood::waiting},
                                                                {"download", OrbMood::download}};
        // The top row is drawn as the program draws it (through OpenGL where
        // a context can be had); the bottom row on the processor, to compare.
        const OrbRenderer::Path path = OrbRenderer::shared().path();
        grid->addWidget(new QLabel(path == OrbRenderer::Path::gl ? "OpenGL" : "processor", &sheet), 1, 0);
        grid->addWidget(new QLabel("processor", &sheet), 2, 0);
        int col = 1;
        for (const auto& [name, mood] : moods) {
            grid->addWidget(new QLabel(name, &sheet), 0, col);
            grid->addWidget(picture(OrbRenderer::shared().still(mood, dark, 54, 2, 2), &sheet), 1, col);
            grid->addWidget(picture(processorStill(mood, dark), &sheet), 2, col);
            ++col;
        }
        sheet.show();
        save(sheet, "orb-moods" + suffix);
    }
    {
        // The nudge, settled, on a patch of the desktop behind it.
        double now = 100;
        NudgePrompt prompt;
        OrbNudgePanel nudge(prompt);
        nudge.clock = [&now] { return now; };
        nudge.showNudge();
        now = 102;
        nudge.tick();
        QWidget backdrop;
        backdrop.setFixedSize(96, 96);
        QPalette palette = backdrop.palette();
        palette.setColor(QPalette::Window, dark ? QColor(50, 50, 56) : QColor(220, 224, 230));
        backdrop.setPalette(palette);
        backdrop.setAutoFillBackground(true);
        nudge.setParent(&backdrop, Qt::Widget);
        nudge.move(16, 12);
        nudge.tick();
        backdrop.show();
        nudge.show();
        save(backdrop, "tray-nudge" + suffix);
        nudge.setParent(nullptr);
    }
}
