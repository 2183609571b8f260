#include "enemies/Catcher.h"
#include "shell/Game.h"

namespace orvanta {

void UpdateCatcher(Game&) {}

}  // namespace orvanta
