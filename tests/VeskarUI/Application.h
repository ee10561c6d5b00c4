#pragma once

// The process's application object, made once (QDesktopServices and the bus need one),
// with the desktop's default handler as the file manager's fallback.
void ensureApplication();
