// Map number splitting; tolerant of short or malformed numbers so a bad map entry never crashes.
#include "state/MapNoCutter.h"

#include <cctype>

#include "engine/device.h"

namespace {

// Leading decimal digits of `text` as an integer (0 when there are none), like the C library's atoi.
int leadingInt(const std::string& text) {
    int value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::string MapNoCutter::getMapNo(const std::string& number) {
    int code = leadingInt(number.substr(0, 4));
    return code == 0 ? "0000" : std::to_string(code);
}

int MapNoCutter::getStageNo(const std::string& number) {
    if (number.empty() || !std::isdigit(static_cast<unsigned char>(number[0]))) return 0;
    return number[0] - '0';
}

std::string MapNoCutter::getDataNo(const std::string& number) {
    if (number.size() < 4) {
        eng::logf("map number \"%s\" is shorter than four characters; entry 0 used", number.c_str());
        return "0";
    }
    return std::to_string(leadingInt(number.substr(4, 2)));
}
