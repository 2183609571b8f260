#pragma once
// The game's window and its five handlers: start-up, the main loop, shutting down, typed
// characters and pointer moves.

#include "kit/NdxWindow.h"

namespace orvanta {

struct Game;

class TForm1 : public NDX_WindowEvents {
public:
    // window is null when the game runs headless.
    TForm1(Game& game, NDX_Window* window);

    void FormCreate();
    // The main loop: runs frames until the game quits.
    void FormPaint();
    void FormDestroy();
    void FormKeyPress(char key);
    void FormMouseMove(int x, int y);

    // Dispatches the window's pending events.
    void ProcessMessages();

private:
    void OnMouseMove(int x, int y) override { FormMouseMove(x, y); }
    void OnKeyPress(char c) override { FormKeyPress(c); }
    void OnCloseRequest() override;

    void LoadAssets();
    void ReadDataFiles();

    Game& game_;
    NDX_Window* window_;
};

}  // namespace orvanta
