// The sliding puzzle: building the board in its start order, the slides, the solved test and the box.
#include "objects/SlidingPuzzle.h"

#include "engine/action.h"
#include "game/Player.h"
#include "objects/PuzzlePieces.h"
#include "state/GameManager.h"

using puzzle::tilesFrom;

void PuzzlePanel::initSDObject(int i) {
    SDObject::initSDObject();
    // Ids count from 0 and frames from 1, so id 0 shows puzzle1.png.
    id = i;
    setFrameName(puzzle::numberedFrame("puzzle%d.png", id + 1));
}

void PuzzlePanel::stamp() {
    // The id stays with the panel while its slot changes with each slide, so the slot is looked up
    // at every stamp.
    if (id == SlidingBoard::kEmpty || !controller) return;
    controller->stampPanel(controller->rules.slotOf(id));
}

void PuzzleController::initSDObject() {
    SDObject::initSDObject();
    GameManager* g = GameManager::sharedManager();
    if (g->freeMode || g->checkEvSwitch(kGoneEventNo)) {
        doNotPlace = 1;
        return;
    }
    auto frame = eng::Sprite::createWithFrameName("puzzleHoll.png");
    frame->setPosition(tilesFrom(position(), kFrame));
    puzzle::addToMap(frame.get());
    rules = SlidingBoard{};
    for (int i = 0; i < SlidingBoard::kSlots; ++i) {
        auto p = eng::make<PuzzlePanel>();
        p->initSDObject(i);
        p->controller = this;
        // The empty panel is created but not drawn; it keeps `panels` complete, so any id on the
        // board can index it.
        if (i != SlidingBoard::kEmpty) puzzle::addToMap(p.get());
        panels[size_t(i)] = p;
    }
    for (int j = 0; j < SlidingBoard::kSlots; ++j) {
        // The board maps slot to id and `panels` is indexed by id: with id 3 in slot 0, panel 3
        // goes to kSlots[0].
        const int id = rules.board[size_t(j)];
        panels[size_t(id)]->setPosition(
            tilesFrom(position(), id == SlidingBoard::kEmpty ? kEmptyRest : kSlots[size_t(j)]));
    }
    setFrameName("puzzle1.png");
    setVisible(false);
    countdown = done = 0;
}

void PuzzleController::stampPanel(int slot) {
    if (done || slot == SlidingBoard::kNone) return;
    // The player waits even if the stamped panel turns out to have no empty neighbour.
    player->waitCount = kStepWait;
    getCanMovePanel(slot);
}

int PuzzleController::getCanMovePanel(int slot) {
    const int to = rules.emptyNeighbour(slot);
    if (to == SlidingBoard::kNone) return to;
    const TileOffset from = kSlots[size_t(slot)], into = kSlots[size_t(to)];
    // Only the shown panel moves; the empty one keeps its place off the board.
    panels[size_t(rules.board[size_t(slot)])]->runAction(eng::moveBy(
        kSlideTime, eng::Vec2{float(into.dx - from.dx), float(into.dy - from.dy)} * float(Player::kCell)));
    // Must follow the lookup above, because pressing changes the board that names the moving
    // panel.
    rules.press(slot);
    return to;
}

void PuzzleController::loop() {
    if (countdown > 0) {
        // With a delay of 3, the box would come on the third call after the one that found the
        // board solved.
        if (--countdown == 0) puzzle::placeBox(kBoxCode, tilesFrom(position(), kBox), true);
        return;
    }
    if (done || !rules.solved()) return;
    countdown = kDropDelay;
    // Stays set, so the solved test passes once and stampPanel refuses further slides.
    done = 1;
    player->waitCount = kDropDelay;
    puzzle::playEffect("success.wav");
}

std::vector<TileOffset> PuzzleController::footprint() {
    std::vector<TileOffset> out(kSlots.begin(), kSlots.end());
    out.push_back(kEmptyRest);
    out.push_back(kBox);
    return out;
}
