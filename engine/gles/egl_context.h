// A GL ES 2 context with no window (EGL, surfaceless or on a 1 × 1 pbuffer): what headless runs and tests
// draw with, and what they destroy and make again to play a lost drawing context.
#pragma once

#include <memory>
#include <string>

namespace eng {

class EglContext {
  public:
    // A context made current on this thread; null and `error` set (one line) when none can be made.
    static std::unique_ptr<EglContext> make(std::string& error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Throws the context away (with every texture and shader in it) and makes a new one current, as a
    // phone's host does when its surface is re-created. False (and `error`) when no new one can be made.
    bool remake(std::string& error);

  private:
    EglContext() = default;
    bool create(std::string& error);
    void destroy();

    void* display_ = nullptr;  // EGLDisplay
    void* config_ = nullptr;   // EGLConfig
    void* context_ = nullptr;  // EGLContext
    void* surface_ = nullptr;  // EGLSurface: a pbuffer where the display cannot go surfaceless
};

}  // namespace eng
