#include "dragrace/game_controller.h"

#include "host/input.h"

namespace {

constexpr int kGarageScene = 0;

}  // namespace

void GameController::onFrame() {
  auto& input = engine().Get<host::Input>();
  // The back request: Escape, a phone's back key or a controller's B or Back.
  if (input.BackRequested()) engine().Quit();
  if (input.KeyWentDown(host::Key::kR)) engine().LoadScene(kGarageScene);
}

void GameController::ShowGameOverPanel() {
  gameOverPanel->SetActiveFlag(true);
  resultText->text = "FINISH";
}

void GameController::Restart() { engine().LoadScene(currentScene); }
