#pragma once
#include <QString>

// Names (of drives, folders, clients, projects, layouts, scenes) go into the
// titles of buttons, check boxes and menu items, where Qt reads a lone "&" as
// the mark of the title's Alt key and a tab as the start of a menu item's key
// column. Both areas' views make a name safe for such a title here.
namespace Texts {

// A text as a button or menu title: every "&" doubled, so a name such as
// "Tom & Jerry" shows as written and gives the title no Alt key, and every
// tab and line break a space, so the whole name stays on the title's one line.
QString titleText(const QString& text);
// A title as it is read (by a screen reader, in a tip): "&&" is one "&", a
// lone "&" marks the title's Alt key and is not read.
QString readTitle(const QString& title);

}  // namespace Texts
