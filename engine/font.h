// Font backend: measures and rasterises text for labels. The null backend uses fixed metrics and draws
// nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/image.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    std::string font;    // a PostScript-style name as the game asks for it, e.g. "Arial-BoldMT"
    float size = 12;     // points
    float maxWidth = 0;  // points; 0 = no wrapping
    TextAlign align = TextAlign::Left;
};

class FontBackend {
  public:
    virtual ~FontBackend() = default;
    // Size of the laid-out text in points ("\n" breaks lines).
    virtual Size measure(const std::string& utf8, const TextStyle& style) = 0;
    // White glyphs on transparent, at `scale` pixels per point; an empty image when it draws nothing.
    virtual Image render(const std::string& utf8, const TextStyle& style, float scale) = 0;
};

// Fixed metrics: every code point is size × 0.6 points wide, a line is size × 1.2 high.
class NullFontBackend : public FontBackend {
  public:
    Size measure(const std::string& utf8, const TextStyle& style) override;
    Image render(const std::string&, const TextStyle&, float) override { return {}; }
};

}  // namespace eng
