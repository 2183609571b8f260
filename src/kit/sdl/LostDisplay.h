#pragma once
// What the desktop game does when its X server goes away under it.

namespace orvanta {

// Under X, a lost connection to the display ends the program at once, saying so: the X
// library's own answer runs the program's exit, whose window teardown then waits forever on
// the dead connection, spinning a core. What the game keeps is already on disk.
void EndWhenTheDisplayIsLost();

}  // namespace orvanta
