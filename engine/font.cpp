// The null font backend's fixed metrics, so layouts are the same on every machine and in every test.
#include "engine/font.h"

#include <algorithm>
#include <string>
#include <vector>

namespace eng {

namespace {
// Code points per line of UTF-8 text ("\n" breaks lines; continuation bytes are not counted).
std::vector<int> lineLengths(const std::string& utf8) {
    std::vector<int> lines{0};
    for (unsigned char c : utf8) {
        if (c == '\n') {
            lines.push_back(0);
        } else if ((c & 0xC0) != 0x80) {
            ++lines.back();
        }
    }
    return lines;
}
}  // namespace

Size NullFontBackend::measure(const std::string& utf8, const TextStyle& style) {
    if (utf8.empty() || style.size <= 0) return {};
    float advance = style.size * 0.6f;
    // Clamped before the cast: a box thousands of times wider than a letter is simply no limit.
    float fit = std::min(style.maxWidth / advance, 1e6f);
    int perLine = style.maxWidth > 0 ? std::max(1, static_cast<int>(fit)) : 0;
    int rows = 0, widest = 0;
    for (int n : lineLengths(utf8)) {
        // Wrapping breaks anywhere: fixed metrics have no word shapes to respect.
        int wrapped = perLine > 0 && n > perLine ? (n + perLine - 1) / perLine : 1;
        rows += wrapped;
        widest = std::max(widest, perLine > 0 ? std::min(n, perLine) : n);
    }
    return {widest * advance, rows * style.size * 1.2f};
}

}  // namespace eng
