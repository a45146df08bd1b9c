// The hint for the current progress (after a rewarded video) and the share text with the player's place.
#include <cstdio>
#include <string>

#include "engine/audio.h"
#include "engine/engine.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "platform/MakerServer.h"
#include "screens/CollectionLayer.h"
#include "state/GameManager.h"
#include "state/MapNoCutter.h"
#include "state/SDData.h"
#include "state/Utility2dx.h"

namespace {

// Chooses the story hint and composes the share text, both from the progress state. kHints lists
// the steps of the story from latest to earliest; getHintTexts walks it from the top and stops at
// the first row that holds accepts. showHint sends that row's two lines to a message window.
// getShareText works apart from the table: it joins the collection percentage, the player's place
// and a link, and tweetSend passes the result on with a screenshot.
enum class Needs { Complete, Switch, Area, Sword, Ticket, Always };

// For Complete, n is the percentage to reach; for Always it is not read.
struct Hint {
    Needs needs;
    int n;  // the switch, area, sword level or ticket slot
    const char* first;
    const char* second;
};

// The first row whose condition holds names the next thing to do, latest progress first.
const Hint kHints[] = {
    {Needs::Complete, 100, "コンプリート！！", "君はザルヴァマスターだ！"},
    {Needs::Switch, 6, "星や虹のしずく、クリスタルを集め", "コレクション100%を狙おう"},
    {Needs::Switch, 67, "スイッチを押し続けなければ", "何か上に置けるものを考えよう"},
    {Needs::Switch, 55, "赤スライム退治に行こう", "地下1階にもいたはずだ"},
    {Needs::Area, 16, "方向感覚が狂うタワーだ", "頑張ってスイッチを全部押そう"},
    {Needs::Sword, 2, "赤スライムが倒せるようになった", "地下3階南のスライムを退治！"},
    {Needs::Switch, 41, "改札内に入ることができた", "地下4階の南を目指せ"},
    {Needs::Ticket, 5, "シャベルを手にいれた", "地下１階の西側にひび割れた床が"},
    {Needs::Switch, 66, "十字にスイッチが入るようだ", "全部点灯させてみよう"},
    {Needs::Area, 18, "行動範囲が広がった", "地下3階の南側を探索だ"},
    {Needs::Area, 12, "動きをマネするおばけだ", "壁や柵にひっかけて階段へ行こう"},
    {Needs::Switch, 42, "行動範囲が広がった", "新しいエリアを探索してみよう"},
    {Needs::Switch, 65, "おばけに見つからないよう", "ブロックで壁を作って進もう"},
    {Needs::Switch, 64, "数字の分だけ押せるブロックだ", "うまく道を作って進もう"},
    {Needs::Switch, 63, "一度だけ押せるブロックだ", "詰まったら一旦他の階へ"},
    {Needs::Switch, 37, "岩が落ちてきて通れなくなった", "先を進んでみよう"},
    {Needs::Sword, 1, "グリーンソードを手に入れた", "地下のスライムを倒しに行こう"},
    {Needs::Switch, 62, "ネズミが多い通路だ", "タイミングを見て避けて進もう"},
    {Needs::Ticket, 2, "緑の切符を手に入れた", "緑の改札内を探索してみよう"},
    {Needs::Switch, 61, "壊れたお墓からおばけが出てくる", "矢印ブロックでお墓へ誘導だ"},
    {Needs::Area, 9, "行動範囲が広がった", "新しいエリアを探索してみよう"},
    {Needs::Ticket, 4, "トゲの上を歩けるようになった", "トゲで通れなかった通路が1階に"},
    {Needs::Switch, 19, "南側のホームに宝箱が", "南の改札から入り直そう"},
    {Needs::Switch, 60, "ホームの奥にスイッチが", "ヤリに気をつけて押してみよう"},
    {Needs::Switch, 59, "反対側のホームにスイッチがある", "北の改札から入り直そう"},
    {Needs::Ticket, 1, "橙色の切符を手に入れた", "橙色の改札が3階にあったはず"},
    {Needs::Area, 4, "氷のブロックをくぼみにはめる", "壁や氷を利用し位置を調整だ"},
    {Needs::Ticket, 0, "紺色の切符を手に入れた", "2階西側の改札を通ってみよう"},
    {Needs::Switch, 58, "3階のスイッチの色を合わせよう", "2階の柱に色がついていた"},
    {Needs::Switch, 57, "切符がないから改札を通れない", "近くをもう少し探索してみよう"},
    {Needs::Switch, 26, "行動範囲が広がった", "2階の西側を探索してみよう"},
    {Needs::Switch, 33, "大きなカギを手に入れた", "2階にあったカギ扉を開けよう"},
    {Needs::Switch, 27, "小さなカギを集めよう", "上下の階も忘れずにチェック"},
    {Needs::Switch, 23, "スイッチが二つある", "どうにか同時に押してみよう"},
    {Needs::Switch, 9, "スイッチを押すとブロックが出現", "押してくぼみにはめ込んでみよう"},
    {Needs::Always, 0, "ここがザルヴァ駅・・・", "色々歩き回ってみよう"},
};

// Switches, areas and tickets count with whatever nonzero value they have, so a switch that has
// moved on from 1 to 2 still holds. The sword is a threshold: level 2 meets both sword rows, and
// the row for level 2 wins because it stands higher. The percentage loses its fraction first, so
// 99.9 does not count as 100.
bool holds(const Hint& h, const GameManager& g) {
    switch (h.needs) {
        case Needs::Complete:
            return int(CollectionLayer::getCollectionPoint()) == h.n;
        case Needs::Switch:
            return g.checkEvSwitch(h.n) != 0;
        case Needs::Area:
            return g.checkEnterAreas(h.n) != 0;
        case Needs::Sword:
            return g.sword >= h.n;
        case Needs::Ticket:
            return g.checkTicket(h.n) != 0;
        case Needs::Always:
            break;
    }
    return true;
}

}  // namespace

std::pair<std::string, std::string> GameSceneLayer::getHintTexts() {
    const GameManager& g = *GameManager::sharedManager();
    // Row order decides the result. A new row belongs above the rows of earlier progress, because
    // those usually still hold and would hide it; the Always row must stay last, or nothing after
    // it could be reached.
    for (const Hint& h : kHints)
        if (holds(h, g)) return {h.first, h.second};
    return {};  // the last row always holds
}

void GameSceneLayer::showHint() {
    eng::engine().audio().playEffect("star.wav");
    player->walkAnim = 0;
    const auto [first, second] = getHintTexts();
    showEventMes(first, second, nullptr);
}

std::string GameSceneLayer::getShareText() {
    const GameManager& g = *GameManager::sharedManager();
    const bool jp = Utility2dx::isJpn();
    std::string place;
    // The current map is tried first and the previous one second; stage 0 is passed over. If both
    // are in stage 0, place stays empty and the text simply has no place line.
    for (const std::string* number : {&g.gateway, &g.gatewayLast}) {
        if (MapNoCutter::getStageNo(*number) == 0) continue;
        place =
            std::string(jp ? "現在地" : "current") + ":" + SDData::getAreaAndMapName(number->c_str()) + "\n";
        break;
    }
    // snprintf cuts the text at 511 bytes, so a long place name shortens it instead of overrunning
    // the buffer. The link is appended afterwards and is not affected by the cut.
    char text[512];
    std::snprintf(text, sizeof text,
                  jp ? "『ザルヴァダンジョン』探索度:%d%%\n%s[iPhone/Android] "
                     : "[ZarvaDungeon] %d%%\n%s[iPhone/Android] ",
                  int(CollectionLayer::getCollectionPoint()), place.c_str());
    return text + MakerServer::url("/link/zarva.html") + "\n";
}

void GameSceneLayer::tweetSend() {
    Utility2dx::tweetWithScreenShot(getShareText());
}
