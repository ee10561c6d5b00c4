#pragma once
class AppModel;

// Registers the shoot sheets with the main window, in the order it tries them:
// the new-project and add-to-project forms of a card, the add-folders offer,
// then the clash question and the result of a copy. Each is held back while
// the menu-bar popover shows. Registering twice does nothing more.
namespace ShootSheets {
void install();
}
