#pragma once
// Where the 800 x 600 picture goes in a window of any size, for each way of scaling it.

namespace orvanta {

struct Viewport {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const Viewport&) const = default;
};

// How the picture is scaled to the window: sharp (nearest pixels) and smooth (linear
// filtering) fill the window as far as the proportions allow; integer uses the largest
// whole multiple of the picture that fits.
enum class Scaling { Sharp, Smooth, Integer };

// The picture as large as fits, proportions kept, centred with black bars.
Viewport FitPicture(int pictureWidth, int pictureHeight, int outputWidth, int outputHeight);

// The picture at the largest whole multiple that fits, centred with black bars; an output
// smaller than the picture gets the picture scaled down to fit instead.
Viewport FitWholeMultiple(int pictureWidth, int pictureHeight, int outputWidth, int outputHeight);

// The picture's place in an output of outputWidth x outputHeight pixels for that scaling.
Viewport PictureViewport(Scaling scaling, int pictureWidth, int pictureHeight, int outputWidth, int outputHeight);

// A point of the output (window pixels) in picture pixels; points on the bars map to the
// nearest edge of the picture.
void OutputToPicture(const Viewport& viewport, int pictureWidth, int pictureHeight, double outputX, double outputY,
                     int& pictureX, int& pictureY);

}  // namespace orvanta
