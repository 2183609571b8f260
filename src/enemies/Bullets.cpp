#include "enemies/Bullets.h"
#include "shell/Game.h"

namespace orvanta {

void FireBullet(Game&, const MonstersKiller&) {}
void UpdateBullets(Game&) {}

}  // namespace orvanta
