// images/menu.bmp (the seven items, plain and highlighted), images/options.bmp (the music
// switch) and images/cursor.bmp (the pointer). All keyed black.

#include <array>
#include <string_view>

#include "BigText.h"
#include "BmpWriter.h"
#include "Pictures.h"

namespace assetgen {

namespace {

constexpr int MenuColumnWidth = 300;
constexpr int MenuRowHeight = 70;
constexpr std::array<std::string_view, 7> MenuItems = {"NEW GAME", "HIGH SCORES", "LOAD LEVEL", "OPTIONS",
                                                       "HELP",     "OTHER GAMES", "QUIT"};

const BigTextStyle PlainItem{Hex(0xFFE08A), Hex(0xE0641E), Hex(0x3C1010), 0.4, 0.55};
// The last three values, a colour and two numbers, are given for this style only; PlainItem leaves
// them at the defaults of BigTextStyle.
const BigTextStyle HighlightedItem{Hex(0xFFFFF0), Hex(0xFFC830), Hex(0x5A1A08), 0.4, 0.6, Hex(0xFF7A20), 2.2, 0.75};

Canvas MenuItem(std::string_view text, const BigTextStyle& style) {
    return Render(MenuColumnWidth, MenuRowHeight, 3, [&](const Painter& p) {
        const BigText big(text, 3.5, 1.4);
        // Half of the space left over goes on each side. A text wider than 300 would make the
        // offset negative and start left of the cell.
        big.Draw(p, (MenuColumnWidth - big.Width()) / 2, (MenuRowHeight - big.Height()) / 2, style);
    });
}

void WriteMenu(const std::filesystem::path& path) {
    // The sheet is eight rows high, 560 pixels, while the seven items fill rows 0 to 489.
    Canvas menu(MenuColumnWidth * 2, MenuRowHeight * 8);
    for (std::size_t i = 0; i < MenuItems.size(); ++i) {
        const int top = int(i) * MenuRowHeight;
        menu.Paste(MenuItem(MenuItems[i], PlainItem), 0, top);
        menu.Paste(MenuItem(MenuItems[i], HighlightedItem), MenuColumnWidth, top);
    }
    WriteBmp(path, menu, ColourKey::Black);
}

// Draws one button in a cell 200 wide and 60 high whose left edge is x. Only x varies, so all
// vertical positions are fixed numbers around the middle line y = 30.
void DrawButton(const Painter& p, double x, std::string_view text, Rgb light, Rgb dark, Rgb lamp) {
    const double x0 = x + 4, x1 = x + 196, y0 = 4, y1 = 56;
    p.Fill(RoundRect(x0, y0, x1, y1, 16), VerticalGradient(y0, Lighter(light, 0.5), y1, Darker(dark, 0.3)));
    // The face lies 3 units inside the rim, and its corner radius is 3 smaller as well (16 to 13),
    // which keeps the rim equally wide around the corners.
    p.Fill(RoundRect(x0 + 3, y0 + 3, x1 - 3, y1 - 3, 13), VerticalGradient(y0, light, y1, dark));
    // glossy upper half
    p.Fill(RoundRect(x0 + 6, y0 + 5, x1 - 6, y0 + 24, 10), Lighter(light, 0.25), 0.45);
    p.Fill(Circle(x0 + 22, 30, 9), Darker(dark, 0.5));
    // The dark disc beneath has radius 9, so a ring 2 units wide stays visible around the lamp.
    p.Fill(Circle(x0 + 22, 30, 7), Ball(x0 + 22, 30, 7, 7, lamp));
    const BigTextStyle label{Hex(0xFFFFFF), Hex(0xD8E4F0), Darker(dark, 0.55), 0.35, 0.4};
    const BigText big(text, 2.3, 1.3);
    // The label is centred in the space right of the lamp, from x0 + 40 to x1 - 4. That space is
    // 192 - 44 = 148 wide, so its middle is x0 + 114.
    big.Draw(p, x0 + 40 + (x1 - x0 - 44 - big.Width()) / 2, 30 - big.Height() / 2, label);
}

void WriteOptions(const std::filesystem::path& path) {
    const Canvas buttons = Render(400, 60, 4, [](const Painter& p) {
        DrawButton(p, 0, "MUSIC ON", Hex(0x4CC870), Hex(0x146A34), Hex(0x9CFF6A));
        DrawButton(p, 200, "MUSIC OFF", Hex(0xD85050), Hex(0x701818), Hex(0x602020));
    });
    WriteBmp(path, buttons, ColourKey::Black);
}

void WriteCursor(const std::filesystem::path& path) {
    Canvas arrow = Render(40, 40, 4, [](const Painter& p) {
        const Shape outline = Polygon({0, -0.8, 0, 28, 7, 22.3, 11.6, 32.5, 17.4, 30.1, 13, 20.3, 21.4, 20.3, 0, -0.8});
        const Shape body = Polygon({1.6, 2.8, 1.6, 24.3, 7.4, 19.3, 12.3, 29.9, 15.4, 28.5, 10.6, 18.7, 17.6, 18.7});
        // The dark outline goes first; the smaller body painted over it leaves the outline visible
        // as a border.
        p.Fill(outline, Hex(0x14184A));
        p.Fill(body, VerticalGradient(0, Hex(0xFFFFFF), 30, Hex(0xFFD860)));
        p.Fill(Polygon({1.6, 2.8, 1.6, 24.3, 4, 22.3}), Hex(0xFFFFFF));
    });
    // the hot spot is the top-left pixel, so the tip must cover it
    arrow.Set(0, 0, Hex(0x14184A));
    WriteBmp(path, arrow, ColourKey::Black);
}

}  // namespace

void WriteMenuPictures(const std::filesystem::path& images) {
    WriteMenu(images / "menu.bmp");
    WriteOptions(images / "options.bmp");
    WriteCursor(images / "cursor.bmp");
}

}  // namespace assetgen
