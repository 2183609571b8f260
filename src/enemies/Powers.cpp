#include "enemies/Powers.h"
#include "shell/Game.h"

namespace orvanta {

void UpdatePowers(Game&) {}

}  // namespace orvanta
