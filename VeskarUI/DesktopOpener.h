#pragma once

// Lets the file manager's fallback (and the opening of web pages) go through the
// desktop's default handler, QDesktopServices::openUrl. The program calls it once
// its application object exists.
namespace DesktopOpener {

void install();

}  // namespace DesktopOpener
