// Language functions: nothing is cached, so a language switch shows on the next screen built.
#include "state/Utility2dx.h"

#include "engine/engine.h"

bool Utility2dx::isJpn() {
    return eng::device().language() == "ja";
}

const char* getFontName() {
    return Utility2dx::isJpn() ? "HiraKakuProN-W6" : "Arial-BoldMt";
}

std::string LocalizedName(const char* name) {
    return Utility2dx::isJpn() ? std::string(name) : "E_" + std::string(name);
}
