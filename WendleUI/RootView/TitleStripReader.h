#pragma once
#include <QRectF>
#include <optional>

namespace wendle {

// How far a title and toolbar strip laid over the top of a full-screen window
// reaches into it, so the planning content can start below it. This desktop
// never lays such a strip over a window (a full-screen window keeps its own
// title bar or none), so the planning root view always gets 0 from
// `forThisDesktop`; the rule stays for the facts a desktop could report.
struct TitleStripReader {
    // Frames in screen coordinates with y growing upwards.
    struct Facts {
        bool hasWindow = false;
        bool fullScreen = false;
        bool menuBarHides = false;   // the menu bar hides by itself
        bool toolbarHides = false;   // and so does the toolbar
        bool hasToolbar = false;
        // The window holding the close button, when it is another visible window.
        std::optional<QRectF> strip;
        QRectF window;
    };
    static constexpr double kMost = 120;

    // 0 unless full screen with a strip overlapping the window across; then
    // how far the strip reaches down from the window's top, 0 to kMost.
    static double height(const Facts& facts);
    static double forThisDesktop() { return 0; }
};

}  // namespace wendle
