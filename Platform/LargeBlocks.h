#pragma once

namespace Platform {

// Memory blocks of a mebibyte and more (the 8 MiB pieces a project travels
// in, decoded pictures) are taken from the system for each use and given back
// as soon as they are freed. By default the C library keeps a freed large
// block in the pool of the thread that freed it for reuse, so after a send or
// a fetch on several pool threads the program went on holding tens of
// megabytes it no longer used. Called once, first thing in a program.
void giveLargeBlocksBack();

}  // namespace Platform
