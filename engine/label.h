// Label: a text node drawn with a named font, size and colour; its content size is the measured text.
#pragma once

#include <string>

#include "engine/font.h"
#include "engine/node.h"
#include "engine/texture.h"

namespace eng {

class Label : public Node {
  public:
    static Ptr<Label> create(const std::string& text, const std::string& font, float size,
                             Size dimensions = {}, TextAlign align = TextAlign::Center);
    Label();

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setFontName(const std::string& font);
    const std::string& fontName() const { return style_.font; }
    void setFontSize(float size);
    float fontSize() const { return style_.size; }
    // Fixed box (width wraps); zero = fit the text.
    void setDimensions(Size d);
    void setAlignment(TextAlign a);

    void draw(RenderContext& ctx, const Affine& toWorld, Color4 tint) override;
    const char* className() const override { return "Label"; }

  private:
    void relayout();

    std::string text_;
    TextStyle style_;
    Size dimensions_;
    Ptr<Texture> texture_;  // rasterised lazily when drawn; dropped when text or style changes
    float textureScale_ = 0;
};

}  // namespace eng
