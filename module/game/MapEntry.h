// Reading the entries of a map's object groups: properties, cell-centre positions and event areas.
#pragma once

#include <charconv>
#include <cstdlib>
#include <string>

#include "engine/geometry.h"
#include "engine/tmx.h"

namespace mapentry {

// The property's text, "" when the entry has none.
inline std::string prop(const eng::TmxObject& o, const char* key) {
    auto it = o.find(key);
    return it == o.end() ? std::string() : it->second;
}

// The property as a number; 0 when missing or not a number.
inline float num(const eng::TmxObject& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) return 0.0f;
    // Positions are read every step and nearly always whole: an integer read gives the same float far
    // cheaper ("-0" and everything else go through strtod).
    const std::string& text = it->second;
    long whole = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty() && text[0] != '-' &&
        whole < (1L << 24))
        return float(whole);
    return float(std::strtod(text.c_str(), nullptr));
}

// Map files count pixels at twice the point size; an object stands at the centre of its 32-point cell.
inline eng::Vec2 position(const eng::TmxObject& o) {
    return {num(o, "x") / 2 + 16, num(o, "y") / 2 + 16};
}

inline eng::Rect area(const eng::TmxObject& o) {
    return {{num(o, "x") / 2, num(o, "y") / 2}, {num(o, "width") / 2, num(o, "height") / 2}};
}

}  // namespace mapentry
