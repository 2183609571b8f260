#pragma once
// Where the 800 x 600 picture goes in a window of any size: as large as fits, proportions
// kept, centred with black bars. The picture is scaled with sharp (nearest) pixels.

namespace orvanta {

struct Viewport {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const Viewport&) const = default;
};

// The picture's place in an output of outputWidth x outputHeight pixels.
Viewport FitPicture(int pictureWidth, int pictureHeight, int outputWidth, int outputHeight);

// A point of the output (window pixels) in picture pixels; points on the bars map to the
// nearest edge of the picture.
void OutputToPicture(const Viewport& viewport, int pictureWidth, int pictureHeight, double outputX, double outputY,
                     int& pictureX, int& pictureY);

}  // namespace orvanta
