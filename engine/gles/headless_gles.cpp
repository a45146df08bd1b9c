// GL ES drawing with no window: a context of its own (EGL) and the backend's texture target, read back.
#include "engine/gles/headless_gles.h"

#include "engine/device.h"
#include "engine/director.h"
#include "engine/engine.h"

namespace eng {

std::unique_ptr<HeadlessGles> HeadlessGles::make() {
    std::string error;
    std::unique_ptr<HeadlessGles> h(new HeadlessGles());
    h->context_ = EglContext::make(error);
    if (!h->context_) {
        logf("render: no GL ES context can be made without a window: %s", error.c_str());
        return nullptr;
    }
    h->gl_ = makeGlesBackend(GlesRenderBackend::Target::Offscreen);
    if (!h->gl_) return nullptr;
    return h;
}

HeadlessGles::~HeadlessGles() {
    if (Engine* e = currentEngine(); e && e->director().captureBackend() == this)
        e->director().setCaptureBackend(nullptr);
    gl_.reset();  // its names go while its context is current
    context_.reset();
}

bool HeadlessGles::loseContext() {
    std::string error;
    if (!context_->remake(error)) {
        logf("render: the GL ES context cannot be made again: %s", error.c_str());
        gl_->lost();  // draws nothing from now on
        return false;
    }
    return gl_->recreate();
}

}  // namespace eng
