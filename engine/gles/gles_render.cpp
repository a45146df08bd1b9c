// Drawing backend on OpenGL ES 2.0: one shader program, one streamed vertex buffer, a texture per picture.
#include "engine/gles/gles_render.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_set>

#include "engine/device.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/texture.h"

namespace eng {

struct GlesRenderBackend::Life {
    bool alive = true;                // false once the backend is gone
    unsigned generation = 0;          // bumped when the context is re-created: older names are not ours
    std::unordered_set<GLuint> live;  // textures made in this generation and not yet deleted
};

namespace {

constexpr float kTexelBias = 1.0f / 512;

// What Texture::backendHandle holds here: the GL texture, the context generation it was made in, or a
// refusal (too large) remembered so that it is logged once.
struct Upload {
    std::shared_ptr<GlesRenderBackend::Life> owner;
    unsigned generation = 0;
    GLuint id = 0;  // 0: refused
    ~Upload() {
        if (id && owner->alive && owner->generation == generation) {
            glDeleteTextures(1, &id);
            owner->live.erase(id);
        }
    }
};

const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_scale;
uniform vec2 u_offset;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos * u_scale + u_offset, 0.0, 1.0);
}
)";

// Texture coordinates must stay exact to a texel across a 2048-pixel sheet: high precision where there
// is one.
const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// The first line of a shader's or program's log, for a one-line message.
std::string firstLine(std::string log) {
    while (!log.empty() && (log.back() == '\n' || log.back() == '\0')) log.pop_back();
    const size_t nl = log.find('\n');
    return nl == std::string::npos ? log : log.substr(0, nl);
}

GLuint compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    std::string log(1024, '\0');
    glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + firstLine(log);
    glDeleteShader(s);
    return 0;
}

GLuint link(const GlesRenderBackend::Shaders& shaders, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, shaders.vertex, error);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, shaders.fragment, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    std::string log(1024, '\0');
    glGetProgramInfoLog(p, GLsizei(log.size()), nullptr, log.data());
    error = "program: " + firstLine(log);
    glDeleteProgram(p);
    return 0;
}

GLuint newTexture() {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Pixel art: the nearest texel, never smeared; edges clamped, which is also all GL ES 2 allows for
    // textures whose sides are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

// The backend's own texture as a target of its own, for one frame at a time.
class GlesOffscreenView : public RenderBackend {
  public:
    explicit GlesOffscreenView(GlesRenderBackend& gl) : gl_(gl) {}
    void begin(int w, int h, Color4 clear) override {
        gl_.beginOn(GlesRenderBackend::Target::Offscreen, w, h, clear);
    }
    void triangles(const Texture* tex, const Vertex* v, int count) override { gl_.triangles(tex, v, count); }
    void end() override { gl_.end(); }
    bool readPixels(Image& out) override { return gl_.readPixels(out); }

  private:
    GlesRenderBackend& gl_;
};

const GlesRenderBackend::Shaders& GlesRenderBackend::ownShaders() {
    static const Shaders own{kVertexShader, kFragmentShader};
    return own;
}

GlesRenderBackend::GlesRenderBackend(Target target, Shaders shaders)
    : target_(target), shaders_(std::move(shaders)), life_(std::make_shared<Life>()) {
    offscreenView_ = std::make_unique<GlesOffscreenView>(*this);
}

GlesRenderBackend::~GlesRenderBackend() {
    // No longer the director's capture backend, if the host made it so.
    if (Engine* e = currentEngine()) {
        RenderBackend* capture = e->director().captureBackend();
        if (capture == this || capture == offscreenView_.get()) e->director().setCaptureBackend(nullptr);
    }
    batchHold_.reset();
    release();
    life_->alive = false;
}

bool GlesRenderBackend::build() {
    if (!glGetString(GL_VERSION)) {
        logf("render: no GL ES context is current: nothing is drawn");
        return false;
    }
    std::string error;
    program_ = link(shaders_, error);
    if (!program_) {
        logf("render: the GL ES shaders do not build (%s): nothing is drawn", error.c_str());
        return false;
    }
    aPos_ = glGetAttribLocation(program_, "a_pos");
    aUv_ = glGetAttribLocation(program_, "a_uv");
    aColor_ = glGetAttribLocation(program_, "a_color");
    uScale_ = glGetUniformLocation(program_, "u_scale");
    uOffset_ = glGetUniformLocation(program_, "u_offset");
    uTexture_ = glGetUniformLocation(program_, "u_texture");
    if (aPos_ < 0 || aUv_ < 0 || aColor_ < 0) {
        logf("render: the GL ES shaders lack an input (a_pos, a_uv, a_color): nothing is drawn");
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    maxTexture_ = side;
    glGenBuffers(1, &buffer_);
    white_ = newTexture();
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return true;
}

void GlesRenderBackend::release() {
    if (!ready_) return;
    for (GLuint t : life_->live) glDeleteTextures(1, &t);
    life_->live.clear();
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (fboTexture_) glDeleteTextures(1, &fboTexture_);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &buffer_);
    glDeleteProgram(program_);
    fbo_ = fboTexture_ = white_ = buffer_ = program_ = 0;
    fboW_ = fboH_ = 0;
    ready_ = false;
}

bool GlesRenderBackend::recreate() {
    lost();
    ready_ = build();
    return ready_;
}

void GlesRenderBackend::lost() {
    // The old context took every name with it: forget them without deleting anything in the new one.
    ++life_->generation;
    life_->live.clear();
    batch_.clear();
    batchHold_.reset();
    batchTexture_ = 0;
    program_ = buffer_ = white_ = fbo_ = fboTexture_ = 0;
    fboW_ = fboH_ = 0;
    readable_ = drawing_ = false;
    ready_ = false;
}

bool GlesRenderBackend::bindTarget(Target target, int w, int h) {
    if (target == Target::Screen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }
    if (!fbo_ || fboW_ != w || fboH_ != h) {
        if (!fboTexture_) fboTexture_ = newTexture();
        glBindTexture(GL_TEXTURE_2D, fboTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (!fbo_) glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fboTexture_, 0);
        fboW_ = w, fboH_ = h;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            logf("render: cannot draw into a %d x %d texture with GL ES", w, h);
            fboW_ = fboH_ = 0;
            return false;
        }
        return true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void GlesRenderBackend::begin(int w, int h, Color4 clear) {
    beginOn(target_, w, h, clear);
}

void GlesRenderBackend::beginOn(Target target, int w, int h, Color4 clear) {
    batch_.clear();
    batchHold_.reset();
    batchTexture_ = 0;
    frameTarget_ = target;
    w_ = std::max(w, 0), h_ = std::max(h, 0);
    opaque_ = clear.a == 255;
    if (target == Target::Offscreen) readable_ = false;
    drawing_ = ready_ && w_ > 0 && h_ > 0 && bindTarget(target, w_, h_);
    if (!drawing_) return;
    // The host may have changed any state since the last frame: all of ours is set again.
    glViewport(0, 0, w_, h_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Straight colours over the target: colour = src * a + dst * (1 - a). Alpha adds up as coverage, so a
    // see-through target holds premultiplied colour, undone when it is read back.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const float a = clear.a / 255.0f;
    glClearColor(clear.r / 255.0f * a, clear.g / 255.0f * a, clear.b / 255.0f * a, a);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    // Window pixels, origin top left, to clip space, the picture's top at the top on either target: GL's
    // rule for pixel centres on an edge then falls as the rasteriser's does (the top and left edges own
    // them). A texture target is therefore read back bottom row first and turned over.
    glUniform2f(uScale_, 2.0f / float(w_), -2.0f / float(h_));
    glUniform2f(uOffset_, -1.0f, 1.0f);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(GLuint(aPos_));
    glEnableVertexAttribArray(GLuint(aUv_));
    glEnableVertexAttribArray(GLuint(aColor_));
    glVertexAttribPointer(GLuint(aPos_), 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(GLuint(aUv_), 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, u)));
    glVertexAttribPointer(GLuint(aColor_), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, r)));
}

GLuint GlesRenderBackend::upload(const Texture& tex) {
    auto up = std::static_pointer_cast<Upload>(tex.backendHandle);
    const bool ours = up && up->owner == life_ && up->generation == life_->generation;
    if (ours && tex.backendVersion == tex.version()) return up->id;
    if (tex.width() > maxTexture_ || tex.height() > maxTexture_) {
        if (!ours || up->id) {
            logf(
                "render: the texture \"%s\" is %d x %d pixels, larger than GL ES takes here (%d a side): not "
                "drawn",
                tex.name().c_str(), tex.width(), tex.height(), maxTexture_);
        }
        if (ours && up->id && up->id == batchTexture_) flush();
        up = std::make_shared<Upload>();
        up->owner = life_, up->generation = life_->generation;
        tex.backendHandle = up;
        tex.backendVersion = tex.version();
        return 0;
    }
    const Image& img = tex.image();
    if (img.width <= 0 || img.height <= 0 || img.rgba.size() < size_t(img.width) * img.height * 4) return 0;
    if (!ours || !up->id) {
        up = std::make_shared<Upload>();
        up->owner = life_, up->generation = life_->generation;
        up->id = newTexture();
        life_->live.insert(up->id);
        tex.backendHandle = up;
    } else {
        if (up->id == batchTexture_) flush();  // triangles queued earlier keep the old pixels
        glBindTexture(GL_TEXTURE_2D, up->id);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img.rgba.data());
    tex.backendVersion = tex.version();
    if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
        logf("render: cannot upload the texture \"%s\" (%d x %d) to GL ES (error 0x%04x): not drawn",
             tex.name().c_str(), img.width, img.height, unsigned(err));
        auto refused = std::make_shared<Upload>();
        refused->owner = life_, refused->generation = life_->generation;
        tex.backendHandle = refused;  // the failed one is deleted with its handle
        return 0;
    }
    return up->id;
}

void GlesRenderBackend::triangles(const Texture* tex, const Vertex* v, int count) {
    if (!drawing_ || count < 3) return;
    GLuint t = white_;
    if (tex && !(t = upload(*tex))) return;
    if (t != batchTexture_) flush();
    batchTexture_ = t;
    if (tex) batchHold_ = tex->backendHandle;
    // The rasteriser takes texel floor(u * width) from exact coordinates, so a pixel centre exactly on a
    // texel edge (a picture at a half pixel) takes the texel after it; GL's interpolation lands a hair to
    // either side. A shift of 1/512 texel, under half the rasteriser's 1/256 grid, settles it the same way.
    const float du = tex ? kTexelBias / float(tex->width()) : 0,
                dv = tex ? kTexelBias / float(tex->height()) : 0;
    for (int i = 0; i + 2 < count; i += 3) {
        // As the rasteriser does: a corner that is not a number drops its triangle.
        bool finite = true;
        for (int k = i; k < i + 3; ++k) finite = finite && std::isfinite(v[k].x) && std::isfinite(v[k].y);
        if (!finite) continue;
        for (int k = i; k < i + 3; ++k)
            batch_.push_back({v[k].x, v[k].y, v[k].u + du, v[k].v + dv, v[k].color.r, v[k].color.g,
                              v[k].color.b, v[k].color.a});
    }
}

void GlesRenderBackend::flush() {
    if (!batch_.empty()) {
        glBindTexture(GL_TEXTURE_2D, batchTexture_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch_.size() * sizeof(GpuVertex)), batch_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(batch_.size()));
    }
    batch_.clear();
    batchTexture_ = 0;
    batchHold_.reset();
}

void GlesRenderBackend::end() {
    if (!drawing_) return;
    flush();
    drawing_ = false;
    if (frameTarget_ == Target::Offscreen) readable_ = true, opaqueRead_ = opaque_;
    frameTarget_ = target_;
}

bool GlesRenderBackend::readPixels(Image& out) {
    if (!readable_ || !ready_) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    Image img{fboW_, fboH_, std::vector<uint8_t>(size_t(fboW_) * fboH_ * 4)};
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, fboW_, fboH_, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    const size_t row = size_t(fboW_) * 4;
    for (int y = 0; y < fboH_ / 2; ++y)
        std::swap_ranges(img.rgba.begin() + ptrdiff_t(y * row), img.rgba.begin() + ptrdiff_t((y + 1) * row),
                         img.rgba.begin() + ptrdiff_t((fboH_ - 1 - y) * row));
    if (!opaqueRead_) {
        // Back from premultiplied colour to the straight colour pictures hold.
        for (size_t i = 0; i < img.rgba.size(); i += 4) {
            const int a = img.rgba[i + 3];
            for (int c = 0; c < 3; ++c)
                img.rgba[i + c] = a ? uint8_t(std::min(255, (img.rgba[i + c] * 255 + a / 2) / a)) : 0;
        }
    }
    out = std::move(img);
    return true;
}

std::unique_ptr<GlesRenderBackend> makeGlesBackend(GlesRenderBackend::Target target,
                                                   const GlesRenderBackend::Shaders& shaders) {
    std::unique_ptr<GlesRenderBackend> b(new GlesRenderBackend(target, shaders));
    b->ready_ = b->build();
    if (!b->ready_) return nullptr;
    return b;
}

}  // namespace eng
