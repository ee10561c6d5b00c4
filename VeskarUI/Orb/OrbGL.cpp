/*
 * Renders the orb's beads as OpenGL points off screen and hands each frame back as a QImage.
 * make() goes through context, shader program and vertex array in turn and returns null at the
 * first that fails, so a finished object has all three. Both frame calls share one path: begin()
 * makes the context current, sizes and clears the framebuffers, and readInto() resolves the
 * samples and copies them out; draw() puts the beads in between. The framebuffers are kept for the
 * last size used and the vertex buffers for each bead count, so repeated frames of one orb
 * allocate neither again.
 */
#include "VeskarUI/Orb/OrbGL.h"

#include "VeskarUI/Orb/OrbShader.h"

#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QThread>
#include <vector>

Q_LOGGING_CATEGORY(lcOrbGL, "veskar.orb")

namespace {

constexpr GLenum programPointSize = 0x8642;  // GL_PROGRAM_POINT_SIZE, desktop OpenGL only

// Depth and stencil are zero because this format serves only the context and its offscreen
// surface; the depth buffer the beads need is attached to the framebuffer in begin().
QSurfaceFormat orbFormat(bool gles) {
    QSurfaceFormat f;
    if (gles) {
        f.setRenderableType(QSurfaceFormat::OpenGLES);
        f.setVersion(3, 0);
    } else {
        f.setRenderableType(QSurfaceFormat::OpenGL);
        f.setVersion(3, 3);
        f.setProfile(QSurfaceFormat::CoreProfile);
    }
    f.setDepthBufferSize(0);
    f.setStencilBufferSize(0);
    return f;
}

// A context can be created with a lower version or another API than was asked for, so what came
// back is compared. Versions compare as pairs: 4.1 passes for 3.3, while 3.2 does not.
bool atLeast(const QSurfaceFormat& got, const QSurfaceFormat& asked) {
    return got.renderableType() == asked.renderableType() && got.version() >= asked.version();
}

}  // namespace

OrbGL::OrbGL() = default;

std::unique_ptr<OrbGL> OrbGL::make() {
    std::unique_ptr<OrbGL> gl(new OrbGL);
    // Desktop OpenGL is tried first and ES second. A failed attempt drops its own context and
    // surface at the end of the pass, so nothing of it reaches the object.
    for (const bool gles : {false, true}) {
        const QSurfaceFormat asked = orbFormat(gles);
        auto context = std::make_unique<QOpenGLContext>();
        context->setFormat(asked);
        if (!context->create() || !atLeast(context->format(), asked)) continue;
        auto surface = std::make_unique<QOffscreenSurface>();
        // The surface takes the format the context really got, not the one asked for, because the
        // two must be compatible for makeCurrent() to work.
        surface->setFormat(context->format());
        surface->create();
        // From here on the context stays current, which the shader and vertex array calls below
        // depend on.
        if (!surface->isValid() || !context->makeCurrent(surface.get())) continue;
        gl->context_ = std::move(context);
        gl->surface_ = std::move(surface);
        gl->gles_ = gles;
        break;
    }
    if (!gl->context_) {
        qCInfo(lcOrbGL) << "no OpenGL 3.3 or OpenGL ES 3.0 context: the orb is drawn on the processor";
        return nullptr;
    }
    gl->program_ = std::make_unique<QOpenGLShaderProgram>();
    QOpenGLShaderProgram& program = *gl->program_;
    if (!program.addShaderFromSourceCode(QOpenGLShader::Vertex, OrbShader::vertex(gl->gles_)) ||
        !program.addShaderFromSourceCode(QOpenGLShader::Fragment, OrbShader::fragment(gl->gles_)) ||
        !program.link()) {
        qCWarning(lcOrbGL) << "the orb's shader does not build, so the orb is drawn on the processor:" << program.log();
        return nullptr;  // the destructor frees what was made, with the context current
    }
    gl->vao_ = std::make_unique<QOpenGLVertexArrayObject>();
    // A core profile draws nothing without a bound vertex array object, so failing here is as
    // final as having no context.
    if (!gl->vao_->create()) {
        qCWarning(lcOrbGL) << "no vertex array object: the orb is drawn on the processor";
        return nullptr;
    }
    return gl;
}

OrbGL::~OrbGL() {
    // OpenGL objects are freed in the current context, so they are let go here by hand before it
    // is released. The members left over then go in reverse order of declaration, the context
    // before the surface it was drawing to.
    if (context_ && surface_ && context_->makeCurrent(surface_.get())) {
        buffers_.clear();
        multi_.reset();
        resolved_.reset();
        vao_.reset();
        program_.reset();
        context_->doneCurrent();
    }
}

// The version comes from the stored context, but glGetString() asks whichever context is current
// and gives null if there is none. make() and begin() leave this one current.
QString OrbGL::description() const {
    if (!context_) return {};
    const QSurfaceFormat f = context_->format();
    auto* fns = context_->functions();
    const auto* renderer = reinterpret_cast<const char*>(fns->glGetString(GL_RENDERER));
    return QStringLiteral("OpenGL%1 %2.%3 on %4")
        .arg(gles_ ? QStringLiteral(" ES") : QString())
        .arg(f.majorVersion())
        .arg(f.minorVersion())
        .arg(QString::fromLatin1(renderer ? renderer : "an unnamed renderer"));
}

// On true, the context is current and the multisampled framebuffer is bound, cleared and ready to
// draw into.
bool OrbGL::begin(int side) {
    // A context can be made current only on the thread it belongs to, so other threads are turned
    // away before OpenGL is touched.
    if (side < 1 || QThread::currentThread() != context_->thread()) return false;
    if (!context_->makeCurrent(surface_.get())) {
        qCWarning(lcOrbGL) << "the orb's OpenGL context cannot be made current";
        return false;
    }
    // Only the last size is kept: two orbs of different sizes drawn in turn rebuild both
    // framebuffers on each frame.
    if (!multi_ || multi_->width() != side) {
        QOpenGLFramebufferObjectFormat many;
        many.setSamples(4);
        many.setAttachment(QOpenGLFramebufferObject::Depth);
        many.setInternalTextureFormat(0x8058);  // GL_RGBA8
        multi_ = std::make_unique<QOpenGLFramebufferObject>(side, side, many);
        QOpenGLFramebufferObjectFormat one;
        one.setInternalTextureFormat(0x8058);
        resolved_ = std::make_unique<QOpenGLFramebufferObject>(side, side, one);
        if (!multi_->isValid() || !resolved_->isValid()) {
            qCWarning(lcOrbGL) << "no framebuffer of" << side << "pixels for the orb";
            // Both are dropped together, so the next call tries again instead of finding a broken
            // framebuffer of the right width.
            multi_.reset();
            resolved_.reset();
            return false;
        }
    }
    auto* f = context_->extraFunctions();
    multi_->bind();
    f->glViewport(0, 0, side, side);
    f->glClearColor(0, 0, 0, 0);
    // 1 is the farthest depth, so with GL_LESS the first bead on a pixel passes. The colour is
    // cleared to transparent, which leaves the image see-through around the orb.
    f->glClearDepthf(1);
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

bool OrbGL::readInto(QImage& target) {
    // glReadPixels() cannot read a multisampled framebuffer, so its four samples are first
    // averaged into the plain one of the same size.
    QOpenGLFramebufferObject::blitFramebuffer(resolved_.get(), multi_.get(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    resolved_->bind();
    const int side = resolved_->width();
    QImage read(side, side, QImage::Format_RGBA8888_Premultiplied);
    auto* f = context_->extraFunctions();
    // A row takes side × 4 bytes, a multiple of 4 like QImage's own rows, so OpenGL writes with no
    // gaps and the image can be filled in one call.
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    f->glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, read.bits());
    resolved_->release();
    // OpenGL keeps an error until it is asked for, so this also catches one raised earlier in the
    // frame. `target` is still untouched at this point, and the caller can draw the frame another
    // way.
    const GLenum error = f->glGetError();
    if (error != GL_NO_ERROR) {
        qCWarning(lcOrbGL) << "the orb's frame could not be read back, OpenGL error" << error;
        return false;
    }
    // OpenGL's rows run from the bottom up.
    const double ratio = target.devicePixelRatio();
    // Replacing the image would lose its device pixel ratio, hence the copy taken before and set
    // again after.
    target = read.mirrored(false, true).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    return true;
}

// The bead count alone is the key, so two arrays of equal length share one buffer. That holds
// because OrbRenderer::makeBeads() gives the same beads for the same count.
QOpenGLBuffer* OrbGL::bufferOf(const OrbRenderer::Beads& beads) {
    auto& slot = buffers_[beads->size()];
    if (!slot) {
        slot = std::make_unique<QOpenGLBuffer>(QOpenGLBuffer::VertexBuffer);
        if (!slot->create()) {
            // With the slot empty again, the next frame makes a new attempt.
            slot.reset();
            return nullptr;
        }
        slot->setUsagePattern(QOpenGLBuffer::StaticDraw);
        slot->bind();
        slot->allocate(beads->data(), int(beads->size() * sizeof(OrbRenderer::Bead)));
        slot->release();
    }
    return slot.get();
}

bool OrbGL::draw(QImage& target, const OrbRenderer::Uniforms& u, const OrbRenderer::Beads& beads) {
    if (target.width() != target.height() || !begin(target.width())) return false;
    QOpenGLBuffer* buffer = bufferOf(beads);
    if (!buffer) {
        qCWarning(lcOrbGL) << "no vertex buffer for" << beads->size() << "beads";
        return false;
    }
    auto* f = context_->extraFunctions();
    // Desktop OpenGL ignores the point size a vertex shader writes unless this is on; ES has no
    // such switch and uses it anyway.
    if (!gles_) f->glEnable(programPointSize);
    // The depth test puts the nearest bead in front, so the beads need no sorting here, unlike on
    // the processor.
    f->glEnable(GL_DEPTH_TEST);
    f->glDepthFunc(GL_LESS);
    f->glDepthMask(GL_TRUE);
    f->glDisable(GL_BLEND);
    QOpenGLShaderProgram& p = *program_;
    p.bind();
    p.setUniformValue("time", u.time);
    p.setUniformValue("amp", u.amp);
    p.setUniformValue("scale", u.scale);
    p.setUniformValue("px", u.px);
    p.setUniformValue("exposure", u.exposure);
    p.setUniformValue("tint", u.tint);
    p.setUniformValue("dark", u.dark);
    p.setUniformValue("angle", u.angle);
    p.setUniformValue("tilt", u.tilt);
    p.setUniformValue("jit", u.jit);
    p.setUniformValue("tintRGB", u.rgb[0], u.rgb[1], u.rgb[2]);
    vao_->bind();
    // glVertexAttribPointer() records the buffer bound at that moment, so the vertex array and
    // then the buffer must be bound before the attributes are described.
    buffer->bind();
    const auto stride = GLsizei(sizeof(OrbRenderer::Bead));
    f->glEnableVertexAttribArray(0);
    f->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    f->glEnableVertexAttribArray(1);
    // A bead is six floats: `dir` at byte 0 feeds attribute 0 and `rnd` at byte 12 feeds attribute
    // 1, with 24 bytes from one bead to the next.
    f->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    f->glDrawArrays(GL_POINTS, 0, GLsizei(beads->size()));
    buffer->release();
    vao_->release();
    p.release();
    return readInto(target);
}

bool OrbGL::clearAndRead(QImage& target) {
    return target.width() == target.height() && begin(target.width()) && readInto(target);
}
