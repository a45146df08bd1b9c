// Language test and the two language-dependent helpers every screen shares (font name, picture name).
#pragma once

#include <string>

class Utility2dx {
public:
    // True only when the device language is Japanese; read anew at every call.
    static bool isJpn();
};

// "HiraKakuProN-W6" in Japanese, "Arial-BoldMt" otherwise.
const char* getFontName();
// Pictures carrying words exist twice: the plain name for Japanese, "E_" + name for English.
std::string LocalizedName(const char* name);
