#include "play/Bubbles.h"
#include "shell/Game.h"

namespace orvanta {

void UpdateBubbles(Game&) {}

}  // namespace orvanta
