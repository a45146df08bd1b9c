// Message bar and message windows of the game scene. Nothing is shown yet: the bar stays behind the top
// band and a window asked for opens nothing, so the game goes on as if it had been closed at once.
#include "game/GameSceneLayer.h"

void GameSceneLayer::showMessage(const std::string&) {}
void GameSceneLayer::closeMessage() {}
void GameSceneLayer::showMessageFin() {}
void GameSceneLayer::closeWindowFin() {}
void GameSceneLayer::showEventMes(const std::string& text) {
    showEventMes(text, std::nullopt, nullptr);
}
void GameSceneLayer::showEventMes(const std::string& text, SDObject* owner) {
    showEventMes(text, std::nullopt, owner);
}
void GameSceneLayer::showEventMes(const std::string&, const std::optional<std::string>&, SDObject*) {}
void GameSceneLayer::showClearMes(const std::string&, const std::optional<std::string>&, SDObject*) {}
