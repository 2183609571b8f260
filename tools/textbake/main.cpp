// Draws every system-font text of the game, in each colour it is drawn in, with the desktop's
// font renderer, into the file the web build draws them from.
//   textbake DATA_FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/SystemTexts.h"
#include "kit/BakedTexts.h"
#include "kit/NdxScreen.h"
#include "kit/NdxSystem.h"

int main(int argc, char** argv) {
    using namespace orvanta;
    if (argc != 2) {
        std::fputs("usage: textbake DATA_FOLDER\n", stderr);
        return 2;
    }
    NDX_TextRenderer renderer;
    if (!renderer.Open(NDX_Screen::TextPointSize)) {
        std::fputs("textbake: no system font\n", stderr);
        return 1;
    }
    std::vector<NDX_TextRenderer::Rendered> texts;
    for (const SystemText& t : AllSystemTexts()) texts.push_back(renderer.Render(t.Text, t.Colour));
    const std::filesystem::path file = std::filesystem::path(argv[1]) / BakedTextsFile;
    std::filesystem::create_directories(file.parent_path());
    const std::string bytes = EncodeBakedTexts(NDX_Screen::TextPointSize, texts);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
        std::fprintf(stderr, "textbake: cannot write %s\n", file.c_str());
        return 1;
    }
    renderer.Close();
    ShutdownKit();
    return 0;
}
