#pragma once
#include "VeskarUI/Orb/OrbRenderer.h"

#include <QImage>
#include <QString>
#include <map>
#include <memory>

class QOffscreenSurface;
class QOpenGLBuffer;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QOpenGLShaderProgram;
class QOpenGLVertexArrayObject;

// The orb on the graphics card: an OpenGL context (3.3 core, else ES 3.0) on
// an offscreen surface, the bead shader, one vertex buffer per bead count, and
// a 4-sample framebuffer that each frame is drawn into, resolved and read back
// into an image. Used only on the thread that made it (the GUI thread).
class OrbGL {
public:
    // Nothing when no context can be had or the shader does not build; the
    // reason is logged.
    static std::unique_ptr<OrbGL> make();
    ~OrbGL();
    OrbGL(const OrbGL&) = delete;
    OrbGL& operator=(const OrbGL&) = delete;

    // Draws the beads with `u` into `target` (square), cleared first. False
    // when the work could not be done here (another thread, a lost context).
    bool draw(QImage& target, const OrbRenderer::Uniforms& u, const OrbRenderer::Beads& beads);
    // Clears the framebuffer of `target`'s size and reads it back into it:
    // what a frame costs apart from its beads.
    bool clearAndRead(QImage& target);
    // "OpenGL 4.5 (core) on llvmpipe …": what the context is.
    QString description() const;

private:
    OrbGL();
    bool begin(int side);
    bool readInto(QImage& target);
    QOpenGLBuffer* bufferOf(const OrbRenderer::Beads& beads);

    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOpenGLShaderProgram> program_;
    std::unique_ptr<QOpenGLVertexArrayObject> vao_;
    std::unique_ptr<QOpenGLFramebufferObject> multi_;
    std::unique_ptr<QOpenGLFramebufferObject> resolved_;
    std::map<size_t, std::unique_ptr<QOpenGLBuffer>> buffers_;  // by bead count
    bool gles_ = false;
};
