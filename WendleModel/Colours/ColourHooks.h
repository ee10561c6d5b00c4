#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace wendle {

// The colour panel as the model asks for it: shown with a title, a colour to
// start from ("#RRGGBB"; none or unreadable: no colour, shown as white) and
// what it colours now
// (`target`, which a matching close forgets); every colour the user moves to
// goes to `change` as "#RRGGBB" text. Opening it again replaces the listener.
struct ColourRequest {
    QString title;
    std::optional<QString> colour;
    std::optional<QString> target;
    std::function<void(const QString& hex)> change;
};

// Filled by the views: the shared colour panel, and the screen colour sampler,
// which hands the colour picked ("#RRGGBB") or none when the user cancelled.
// Without them the model opens nothing.
struct ColourHooks {
    std::function<void(ColourRequest)> openPanel;
    std::function<void(std::function<void(std::optional<QString> hex)>)> sampleScreen;
};

}  // namespace wendle
