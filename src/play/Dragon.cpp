#include "play/Dragon.h"
#include "shell/Game.h"

namespace orvanta {

void UpdateDragon(Game&) {}

}  // namespace orvanta
