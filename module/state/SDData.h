// The game's fixed data: area, map, gate and exit names in both languages, save-dictionary keys,
// the exits of each area, the free-mode gates and the tutorial texts.
#pragma once

#include <map>
#include <string>
#include <vector>

using NameDict = std::map<std::string, std::string>;

// One free-mode place: a ticket gate, or a checked-in exit that the free-mode screen adds.
struct FreeContainer {
    std::string name;   // display name in the current language
    std::string mapNo;  // six-character map number to start at
    int isStar = 0;     // 0 a ticket gate, 1 a checked-in exit
};

class SDData {
  public:
    // Whole tables in the language of the moment (built afresh at every call).
    static NameDict getAreaNameDict();
    static NameDict getMapNameDict();
    static NameDict getGateNameDict();
    static NameDict getStarNameDict();
    // Every star / drop key mapped to "0"; the same in both languages.
    static NameDict getStarSaveDict();
    static NameDict getDropSaveDict();

    // Lookups; a key a table lacks gives "".
    static std::string getAreaName(int area);
    static std::string getAreaName(const char* mapNumber);        // by its first character
    static std::string getMapName(const char* mapNumber);         // by its first four characters
    static std::string getAreaAndMapName(const char* mapNumber);  // area name, " ", map name
    static std::string getGateName(const char* gateKey);
    static std::string getStarName(const char* mapNumber, int index);

    static std::vector<std::string> getAreaStarNumbers(int area);
    static std::vector<FreeContainer> getFreeContainersAtArea(int area);
    static std::string getTextData(int index);  // "" outside 0..3
};
