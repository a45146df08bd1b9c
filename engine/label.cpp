// Label: measured by the font backend, rasterised once per text and style at the content scale.
#include "engine/label.h"

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/render.h"

namespace eng {

Label::Label() {
    setAnchor({0.5f, 0.5f});
}

Ptr<Label> Label::create(const std::string& text, const std::string& font, float size, Size dimensions,
                         TextAlign align) {
    auto l = make<Label>();
    l->text_ = text;
    l->style_.font = font;
    l->style_.size = size;
    l->style_.align = align;
    l->dimensions_ = dimensions;
    l->relayout();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontName(const std::string& font) {
    style_.font = font;
    relayout();
}

void Label::setFontSize(float size) {
    style_.size = size;
    relayout();
}

void Label::setDimensions(Size d) {
    dimensions_ = d;
    relayout();
}

void Label::setAlignment(TextAlign a) {
    style_.align = a;
    relayout();
}

void Label::relayout() {
    style_.maxWidth = dimensions_.width;
    Size measured = engine().fonts().measure(text_, style_);
    setContentSize({dimensions_.width > 0 ? dimensions_.width : measured.width,
                    dimensions_.height > 0 ? dimensions_.height : measured.height});
    texture_ = nullptr;
    textureScale_ = 0;  // nothing rasterised for the current text yet
}

void Label::draw(RenderContext& ctx, const Affine& toWorld, Color4 tint) {
    const float k = engine().director().contentScaleFactor();
    if (textureScale_ != k) {
        // An empty picture is remembered too (as no texture), so it is not asked for again every frame.
        Image img = text_.empty() ? Image{} : engine().fonts().render(text_, style_, k);
        texture_ = img.width > 0 && img.height > 0 ? make<Texture>(std::move(img)) : nullptr;
        textureScale_ = k;
    }
    if (!texture_) return;
    Size box = contentSize();
    Size pic{static_cast<float>(texture_->width()) / k, static_cast<float>(texture_->height()) / k};
    // Aligned within the box horizontally, hung from its top.
    float x = style_.align == TextAlign::Left    ? 0
              : style_.align == TextAlign::Right ? box.width - pic.width
                                                 : (box.width - pic.width) / 2;
    Affine placed = toWorld * Affine{1, 0, 0, 1, x, box.height - pic.height};
    Rect uv{{0, 0}, {static_cast<float>(texture_->width()), static_cast<float>(texture_->height())}};
    ctx.quad(texture_.get(), placed, pic, uv, false, false, false, tint);
}

}  // namespace eng
