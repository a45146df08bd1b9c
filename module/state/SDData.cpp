// The data tables, one row per key with its Japanese and English text; the station is our own invention.
#include "state/SDData.h"

#include <span>

#include "state/Utility2dx.h"

namespace {

struct NameRow {
    const char* key;
    const char* ja;
    const char* en;
};

// Area names by area digit.
constexpr NameRow kAreaNames[] = {
    {"0", "", ""},                                  // station overview: no name
    {"1", "ザルヴァ駅 3階", "Zarva 3F"},            // top floor, the long-distance platforms
    {"2", "ザルヴァ駅 2階", "Zarva 2F"},            // second floor platforms
    {"3", "ザルヴァ駅 1階", "Zarva 1F"},            // street level
    {"4", "ザルヴァ駅 地下1階", "Zarva B1"},        // shopping arcade
    {"5", "ザルヴァ駅 地下2階", "Zarva B2"},        // metro concourse
    {"6", "ザルヴァ駅 地下3階", "Zarva B3"},        // lower arcade
    {"7", "ザルヴァ駅 地下4階", "Zarva B4"},        // inside the old gate
    {"8", "ザルヴァ駅 地下5階", "Zarva B5"},        // deepest platform
    {"9", "ヴェルトラ・スパイア", "Veltra Spire"},  // the tower beside the station
};

// Map names by map code.
constexpr NameRow kMapNames[] = {
    {"0000", "", ""},                                                  // station overview
    {"1000", "改札外エリア", "Outside the Gate"},                      // 3F outside the gates
    {"1001", "ヴェルマイア線 1・2番線", "Velmire Line Pl. 1-2"},       // 3F platform
    {"1002", "ヴェルマイア線 南コンコース", "Velmire South Hall"},     // 3F concourse, south side
    {"2000", "ダンホロウ線 3・4番線", "Dunhollow Line Pl. 3-4"},       // 2F platform
    {"2001", "改札外エリア", "Outside the Gate"},                      // 2F outside the gates
    {"2002", "タイドウィック線 5・6番線", "Tidewick Line Pl. 5-6"},    // 2F platform
    {"2003", "ソレルビー線 7・8番線", "Sorrelby Line Pl. 7-8"},        // 2F platform
    {"3000", "噴水口側", "Fountain Side"},                             // 1F, named after the plaza fountain
    {"3001", "ランタン門側", "Lantern Gate Side"},                     // 1F, named after the old lantern gate
    {"4000", "西側", "West Side"},                                     // B1 west
    {"4001", "東側", "East Side"},                                     // B1 east
    {"5000", "西側", "West Side"},                                     // B2 west
    {"5001", "東側", "East Side"},                                     // B2 east
    {"6000", "北側", "North Side"},                                    // B3 north
    {"6001", "オストレベル地下鉄 ホーム", "Ostrevel Metro Platform"},  // B3 metro platform
    {"6002", "南側", "South Side"},                                    // B3 south
    {"7000", "改札内", "Inside Gate"},                                 // B4
    {"8000", "深層線 ホーム", "Deepline Platform"},                    // B5 platform
    {"9000", "2階", "2F"},                                             // tower 2F
    {"9001", "1階", "1F"},                                             // tower 1F
    {"9002", "地下 1階", "B1"},                                        // tower B1
    {"9003", "地下 2階", "B2"},                                        // tower B2
};

// Ticket gate names by gate key.
constexpr NameRow kGateNames[] = {
    {"100099", "ヴェルマイア線 北改札", "Velmire Line North Gate"},        // 3F
    {"100097", "ヴェルマイア線 中央改札", "Velmire Central Gate"},         // 3F
    {"100199", "ヴェルマイア線 乗換改札", "Velmire Transfer Gate"},        // 3F platform side
    {"100096", "ヴェルマイア線 南改札", "Velmire Line South Gate"},        // 3F
    {"100197", "ヴェルマイア線 東改札", "Velmire Line East Gate"},         // 3F platform side
    {"100098", "3階 連絡改札", "3F Link Gate"},                            // 3F
    {"100298", "南コンコース改札", "South Hall Gate"},                     // 3F concourse
    {"200099", "ダンホロウ線 改札", "Dunhollow Line Gate"},                // 2F
    {"200199", "タイドウィック線 改札", "Tidewick Line Gate"},             // 2F
    {"300099", "噴水口 改札", "Fountain Gate"},                            // 1F
    {"300199", "ランタン門口 改札", "Lantern Exit Gate"},                  // 1F
    {"500099", "オストレベル地下鉄 西改札", "Ostrevel Metro West Gate"},   // B2
    {"500098", "オストレベル地下鉄 北改札", "Ostrevel Metro North Gate"},  // B2
    {"500199", "オストレベル地下鉄 東改札", "Ostrevel Metro East Gate"},   // B2
    {"500198", "ソレルビー線 地下改札", "Sorrelby Line Lower Gate"},       // B2
    {"600299", "ヴェルトラ・スパイア 改札", "Veltra Spire Gate"},          // tower gate, B3 south
    {"600298", "スパイア連絡口", "Spire Link Gate"},                       // tower link, B3 south
    {"000099", "西口 改札", "West Exit Gate"},                             // overview
    {"000098", "東口 改札", "East Exit Gate"},                             // overview
};

// Exit (star) names by star key.
constexpr NameRow kStarNames[] = {
    {"000001", "西口", "West Exit"},                          // overview
    {"000002", "北口", "North Exit"},                         // overview
    {"000003", "宝くじ売り場前", "Lottery Shop"},             // overview
    {"100201", "南コンコース 花屋前", "South Hall Florist"},  // 3F concourse
    {"200101", "駅弁屋前", "Bento Stand"},                    // 2F
    {"200102", "待合室前", "Waiting Room"},                   // 2F
    {"200103", "切符売り場前", "Ticket Office"},              // 2F
    {"200104", "タクシー乗り場前", "Taxi stand"},             // 2F
    {"300001", "噴水広場", "Fountain Plaza"},                 // 1F
    {"300002", "時計柱前", "Clock Pillar"},                   // 1F
    {"300101", "東口", "East Exit"},                          // 1F
    {"400001", "国民服売り場", "Clothes Shop"},               // B1 west
    {"400002", "コーヒースタンド横", "Coffee Stand"},         // B1 west
    {"400003", "パン屋前", "Bakery"},                         // B1 west
    {"400004", "化粧品ショップ前", "Cosmetic Store"},         // B1 west
    {"400005", "タバコ屋前", "Cigar Store"},                  // B1 west
    {"400006", "青緑の銀行前", "BlueGreen Bank"},             // B1 west
    {"400007", "本屋前", "Book Store"},                       // B1 west
    {"400008", "珈琲焙煎所前", "Coffee Roastery"},            // B1 west
    {"400009", "薬局前", "Drag Store"},                       // B1 west
    {"400010", "消費者金融前", "Consumer Finance"},           // B1 west
    {"400101", "バス乗り場付近", "Bus Stop"},                 // B1 east
    {"400102", "大きい家電量販店前", "Big Appliance Shop"},   // B1 east
    {"400103", "カラオケ前", "Karaoke"},                      // B1 east
    {"400104", "緑の銀行前", "Green Bank"},                   // B1 east
    {"500001", "薬屋横", "Drag Store"},                       // B2
    {"500002", "地下街 中央広場", "Underground Plaza"},       // B2
    {"600001", "カフェバー横", "Cafe & Bar"},                 // B3 north
    {"600002", "赤色の銀行横", "Red Bank"},                   // B3 north
    {"600201", "ザルヴァ駅 東側", "EastSide"},                // B3 south
    {"600202", "東口タクシー乗り場前", "Taxi Stand"},         // B3 south
    {"600203", "ザルヴァ駅東口交差点", "East Crossing"},      // B3 south
    {"900101", "地上出口", "Ground outlet"},                  // tower
};

// The rainbow drop keys.
constexpr const char* kDropKeys[] = {
    "000001",  // overview
    "000002",  // overview
    "100201",  // 3F concourse
    "200001",  // 2F platform
    "200002",  // 2F platform
    "200301",  // 2F, the last platform
    "300001",  // 1F fountain side
    "300101",  // 1F lantern gate side
    "300102",  // 1F lantern gate side
    "400001",  // B1 west
    "500001",  // B2 west
    "500101",  // B2 east
    "500102",  // B2 east
    "700001",  // B4
};

struct AreaKeys {
    int area;
    std::span<const char* const> keys;
};

constexpr const char* kStars1[] = {"100201", "000002"};
constexpr const char* kStars2[] = {"200101", "200102", "200103", "200104"};
constexpr const char* kStars3[] = {"300001", "300002", "300101", "000001"};
constexpr const char* kStars4[] = {"400001", "400002", "000003", "400003", "400004",
                                   "400005", "400006", "400007", "400008", "400009",
                                   "400010", "400101", "400102", "400103", "400104"};
constexpr const char* kStars5[] = {"500001", "500002"};
constexpr const char* kStars6[] = {"600001", "600002", "600201", "600202", "600203"};
constexpr const char* kStars9[] = {"900101"};

// The exits of each area, in the order the screens list them.
constexpr AreaKeys kAreaStars[] = {
    {1, kStars1},  // 3F, with the overview's north exit
    {2, kStars2},  // 2F
    {3, kStars3},  // 1F, with the overview's west exit
    {4, kStars4},  // B1, with the overview's lottery shop
    {5, kStars5},  // B2
    {6, kStars6},  // B3
    {9, kStars9},  // tower
};

constexpr const char* kGates1[] = {"100099", "100097", "100199", "100197",
                                   "100096", "100098", "100298", "000098"};
constexpr const char* kGates2[] = {"200099", "200199", "000099"};
constexpr const char* kGates3[] = {"300099", "300199"};
constexpr const char* kGates5[] = {"500099", "500098", "500199", "500198"};
constexpr const char* kGates6[] = {"600299", "600298"};

// The ticket gates free mode offers in each area.
constexpr AreaKeys kFreeGates[] = {
    {1, kGates1},  // 3F, with the overview's east exit gate
    {2, kGates2},  // 2F, with the overview's west exit gate
    {3, kGates3},  // 1F
    {5, kGates5},  // B2
    {6, kGates6},  // B3, the tower gates
};

// Tutorial texts; the English game shows none.
constexpr const char* kTextsJa[] = {
    "聖なる犬像を探そう",          // the opening event's goal
    "緑の切符があれば通れそうだ",  // first ticket gate
    "スイッチを押して謎を解こう",  // first switch puzzle
    "青の矢印に沿って進もう",      // guide arrows
};

NameDict buildNames(std::span<const NameRow> rows) {
    bool jpn = Utility2dx::isJpn();
    NameDict dict;
    for (const NameRow& row : rows) dict[row.key] = jpn ? row.ja : row.en;
    return dict;
}

NameDict buildZeros(std::span<const char* const> keys) {
    NameDict dict;
    for (const char* key : keys) dict[key] = "0";
    return dict;
}

std::string lookup(std::span<const NameRow> rows, const std::string& key) {
    NameDict dict = buildNames(rows);
    auto it = dict.find(key);
    return it == dict.end() ? std::string() : it->second;
}

std::span<const char* const> keysOfArea(std::span<const AreaKeys> table, int area) {
    for (const AreaKeys& row : table)
        if (row.area == area) return row.keys;
    return {};
}

}  // namespace

NameDict SDData::getAreaNameDict() {
    return buildNames(kAreaNames);
}
NameDict SDData::getMapNameDict() {
    return buildNames(kMapNames);
}
NameDict SDData::getGateNameDict() {
    return buildNames(kGateNames);
}
NameDict SDData::getStarNameDict() {
    return buildNames(kStarNames);
}

NameDict SDData::getStarSaveDict() {
    NameDict dict;
    for (const NameRow& row : kStarNames) dict[row.key] = "0";
    return dict;
}

NameDict SDData::getDropSaveDict() {
    return buildZeros(kDropKeys);
}

std::string SDData::getAreaName(int area) {
    return lookup(kAreaNames, std::to_string(area));
}

std::string SDData::getAreaName(const char* mapNumber) {
    return lookup(kAreaNames, std::string(mapNumber).substr(0, 1));
}

std::string SDData::getMapName(const char* mapNumber) {
    return lookup(kMapNames, std::string(mapNumber).substr(0, 4));
}

std::string SDData::getAreaAndMapName(const char* mapNumber) {
    return getAreaName(mapNumber) + " " + getMapName(mapNumber);
}

std::string SDData::getGateName(const char* gateKey) {
    return lookup(kGateNames, gateKey);
}

std::string SDData::getStarName(const char* mapNumber, int index) {
    std::string number = std::to_string(index);
    if (number.size() == 1) number = "0" + number;
    return lookup(kStarNames, std::string(mapNumber).substr(0, 4) + number);
}

std::vector<std::string> SDData::getAreaStarNumbers(int area) {
    std::span<const char* const> keys = keysOfArea(kAreaStars, area);
    return {keys.begin(), keys.end()};
}

std::vector<FreeContainer> SDData::getFreeContainersAtArea(int area) {
    std::vector<FreeContainer> places;
    for (const char* key : keysOfArea(kFreeGates, area)) places.push_back({getGateName(key), key, 0});
    return places;
}

std::string SDData::getTextData(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kTextsJa))) return "";
    return Utility2dx::isJpn() ? kTextsJa[index] : "";
}
