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
        int col = 0;
        for (const auto& [name, mood] : moods) {
            grid->addWidget(new QLabel(name, &sheet), 0, col);
            grid->addWidget(picture(OrbRenderer::shared().still(mood, dark, 54, 2, 2), &sheet), 1, col);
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
