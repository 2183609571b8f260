#include "play/Playfield.h"

namespace orvanta {

void BuildTileTable(Game&) {}
void BuildNextTileTable(Game&) {}
void ResetLevel(Game&) {}
void DrawPlayfield(Game&) {}

}  // namespace orvanta
