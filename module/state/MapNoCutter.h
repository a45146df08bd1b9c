// Splits a six-character map number ("300050") into its stage, map code and entry number.
#pragma once

#include <string>

class MapNoCutter {
  public:
    // The map code: the first four characters as an integer written with "%d" (leading zeros go),
    // "0000" when that integer is 0.
    static std::string getMapNo(const std::string& number);
    // The stage (area digit): the first character as a digit, 0 for an empty or non-digit text.
    static int getStageNo(const std::string& number);
    // The entry number: up to two characters from the fifth on as "%d" ("05" gives "5"); "0" when the
    // number has no entry part.
    static std::string getDataNo(const std::string& number);
};
