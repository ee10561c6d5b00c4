#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <array>
#include <optional>
#include <vector>

class WindowPlacer;

// Carries out a side-by-side file-manager script (the text FileManagerScript::make writes).
// No script interpreter is involved: a script that passes FileManagerScript::isSafe is read
// line by line and each window it asks for is opened through the desktop's file
// manager, then placed on its half of the screen where the platform allows it.
namespace ScriptRunner {

struct Window {
    QString name;  // the script's variable: "cardWindow" or "driveWindow"
    QUrl folder;
    std::vector<QUrl> select;
    std::optional<std::array<int, 4>> bounds;  // left, top, right, bottom
    bool operator==(const Window&) const = default;
};

// The windows of a script, in the order it makes them. Meant for a script that passed
// the safety check; lines it does not know are skipped.
std::vector<Window> read(const QString& script);

// Opens the windows in order through the file manager, each placed on its
// bounds where `placer` can; the number placed.
int open(const std::vector<Window>& windows, WindowPlacer& placer);

// Runs the script when it passes the safety check with these allowed folders;
// false, with nothing opened, when it does not.
bool run(const QString& script, const QStringList& computerFolders);

}  // namespace ScriptRunner
