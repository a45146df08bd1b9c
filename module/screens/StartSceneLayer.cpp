// Story scenes: the opening leads into the game, the ending resets the position and returns to the title.
#include "screens/StartSceneLayer.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "game/GameSceneLayer.h"
#include "platform/ReviewView.h"
#include "screens/SceneOf.h"
#include "screens/TitleSceneLayer.h"
#include "state/GameManager.h"
#include "state/Utility2dx.h"

namespace {

// Opening sentences, Japanese and English (the English story is shorter).
constexpr const char* kOpeningJa[] = {
    "ヴェルトラの地下に存在する迷宮\n \nザルヴァダンジョン",
    "そのどこかに",
    "触れると幸運が訪れる\n \n聖なる犬像が眠るという",
    "何人もの冒険家が\n \nその伝説に挑戦していったが",
    "成し遂げたものは誰もいない",
    "そしてまた一人、",
    "伝説に挑戦する者が現れた",
};
constexpr const char* kOpeningEn[] = {
    "Labyrinth in Veltra\n \n\"Zarva Dungeon\"",
    "It is said that\n \nHoly Dog Statue is there",
    "You challenge the legend",
};
// The closing line has to stay last in both languages, as the slow fade goes to whichever sentence
// is the last one waiting.
constexpr const char* kEndingJa[] = {
    "聖なる犬像は存在した！",
    "その噂はすぐに\n \nヴェルトラ中に広がった",
    "しかしまだ終わりではない",
    "次の伝説を求め\n \n冒険は続く・・・",
    "THE END",
};
constexpr const char* kEndingEn[] = {
    "You got Holy Dog Statue !",
    "However,\nDoes not finish yet.",
    "Adventure continues\nfor the next legend...",
    "THE END",
};

// The array lengths are deduced separately, so the two languages may differ in their number of
// sentences and a new one needs no count changed.
template <size_t J, size_t E>
void append(std::deque<std::string>& to, const char* const (&ja)[J], const char* const (&en)[E]) {
    if (Utility2dx::isJpn())
        to.insert(to.end(), std::begin(ja), std::end(ja));
    else
        to.insert(to.end(), std::begin(en), std::end(en));
}

}  // namespace

eng::Ptr<eng::Scene> StartSceneLayer::scene() {
    return sceneOf<StartSceneLayer>(&StartSceneLayer::initStory);
}
eng::Ptr<eng::Scene> EndingSceneLayer::scene() {
    return sceneOf<EndingSceneLayer>(&EndingSceneLayer::initEnding);
}

void EndingSceneLayer::initEnding() {
    // Saved as the ending will leave it, at once: an app closed on the ending's text keeps the statue.
    GameManager* gm = GameManager::sharedManager();
    gm->endingPosition();
    gm->saveGameData();
    initStory();
}

void StartSceneLayer::initStory() {
    setTouchEnabled(true, -100, true);
    // A virtual call, made after construction, so the ending's override supplies its own sentences
    // here.
    setSentens();
    // Taps stay ignored until the first fade-in ends and sentenceShowed clears the flag.
    busy = true;
    eng::Size win = eng::engine().director().winSize();
    label_ = eng::Label::create(waiting_.empty() ? "" : waiting_.front(), getFontName(), 20);
    label_->setColor({255, 255, 255});
    label_->setPosition(win.width / 2, (win.height - 50) / 2);
    label_->setVisible(false);
    addChild(label_);
    // The label is hidden until it has been faded to nothing, so the text does not flash at full
    // strength before the fade-in.
    label_->runAction(eng::sequence({eng::fadeOut(0), eng::show(), eng::delay(0), eng::fadeIn(1.0f),
                                     eng::callFunc([this] { sentenceShowed(); })}));
    // From here on the queue holds only sentences still to come. The English opening has three:
    // two wait after this, two taps use them up, and the third tap leaves for the game.
    if (!waiting_.empty()) waiting_.pop_front();
}

void StartSceneLayer::setSentens() {
    append(waiting_, kOpeningJa, kOpeningEn);
}

// Runs between the fade-out and the fade-in, so the text changes while it cannot be seen. The
// check matters because front() on an empty deque is undefined.
void StartSceneLayer::readNextSentens() {
    if (waiting_.empty()) return;
    label_->setString(waiting_.front());
    waiting_.pop_front();
}

bool StartSceneLayer::onTouchBegan(eng::Touch&) {
    if (busy) return true;
    // Cleared again only by sentenceShowed. On the way out nothing clears it, so further taps
    // cannot start a second scene change.
    busy = true;
    if (!waiting_.empty()) {
        label_->runAction(eng::sequence({eng::fadeOut(1.0f), eng::callFunc([this] { readNextSentens(); }),
                                         eng::fadeIn(1.0f), eng::callFunc([this] { sentenceShowed(); })}));
        return true;
    }
    // Opening seen; it reaches the save file with the game scene's first save.
    GameManager::sharedManager()->setEvSwitch(0, 1);
    label_->runAction(eng::sequence({eng::fadeOut(1.0f), eng::callFunc([this] {
                                         setBackKeyEnabled(false);
                                         eng::engine().director().replaceScene(GameSceneLayer::scene(),
                                                                               eng::Transition::Fade, 1.0f);
                                     })}));
    return true;
}

void EndingSceneLayer::setSentens() {
    append(waiting_, kEndingJa, kEndingEn);
}

bool EndingSceneLayer::onTouchBegan(eng::Touch&) {
    if (busy) return true;
    busy = true;
    // The count is taken at the tap, before readNextSentens removes the sentence about to be
    // shown, so a size of 1 means that the final one comes next.
    if (!waiting_.empty()) {
        // The last sentence ("THE END") comes in slowly.
        float fadeInTime = waiting_.size() == 1 ? 3.0f : 1.0f;
        label_->runAction(
            eng::sequence({eng::fadeOut(1.0f), eng::callFunc([this] { readNextSentens(); }),
                           eng::fadeIn(fadeInTime), eng::callFunc([this] { sentenceShowed(); })}));
        return true;
    }
    // No sentenceShowed follows here, so the page stays deaf to taps while the text fades and
    // finEnding runs once.
    label_->runAction(eng::sequence({eng::fadeOut(3.0f), eng::callFunc([this] { finEnding(); })}));
    return true;
}

void EndingSceneLayer::finEnding() {
    // A counter at 0 makes the next showReviewAlert ask, on a Japanese device, instead of counting
    // down; one already settled at 999 or 1000 is left alone.
    ReviewView::countZero();
    GameManager* gm = GameManager::sharedManager();
    // The position is set before the save so that the file receives it, as in initEnding.
    gm->endingPosition();
    gm->saveGameData();
    eng::engine().audio().stopMusic();
    TitleSceneLayer::fadeTo(TitleSceneLayer::scene(), 2.0f);
}
