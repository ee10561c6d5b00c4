#pragma once
#include <QByteArray>

// The orb's shader in GLSL: the vertex stage pushes each bead out or in by
// the noise field, turns it, lights it and sizes it; the fragment stage makes
// the point round, a touch darker towards its edge. `gles` picks the
// OpenGL ES 3.0 dialect, else OpenGL 3.3 core.
namespace OrbShader {

QByteArray vertex(bool gles);
QByteArray fragment(bool gles);

}  // namespace OrbShader
