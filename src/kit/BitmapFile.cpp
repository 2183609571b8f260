/*
 * Turns BMP files in memory into RGB565 pixels and back, keeping no state between calls. Decoding
 * first proves that the header, palette and pixel data lie inside the file, and only then reads
 * them without further checks. Run-length data is expanded into the same padded rows that a plain
 * file holds, so one loop converts every readable kind. Each refusal empties the output, so a
 * caller never sees half a picture.
 */
#include "kit/BitmapFile.h"

#include <array>
#include <cstring>

#include "kit/FileHeaders.h"

namespace orvanta {

namespace {

// Little-endian, built byte by byte so that neither alignment nor the machine's byte order
// matters. The casts to unsigned char keep bytes of 0x80 and above from being sign-extended. The
// caller makes sure that at + 3 is inside b.
std::uint32_t Read32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t Read16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// Keeps the top 5, 6 and 5 bits: 255, 128, 0 becomes 31, 32, 0, which packs to 0xFC00.
constexpr std::uint16_t Rgb565(unsigned r, unsigned g, unsigned b) {
    return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

constexpr std::uint32_t kRgb = 0, kRle8 = 1;
constexpr std::size_t kFileHeader = 14, kInfoHeader = 40;

// 8-bit run-length data into rows of pitch bytes in the file's order (the bottom row first):
// runs, literal stretches, line ends and jumps. Bytes landing outside the picture are dropped.
bool DecodeRle8(std::string_view data, int pitch, int height, std::vector<std::uint8_t>& rows) {
    const auto byteAt = [&](std::size_t& i, std::uint8_t& v) {
        if (i >= data.size()) return false;
        v = static_cast<std::uint8_t>(data[i++]);
        return true;
    };
    // Cells that the data skips keep index 0, which is in every palette, since DecodeBitmap never
    // leaves colours at 0.
    rows.assign(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height), 0);
    // Line ends and jumps can carry the position far past the picture, so it is kept in 64 bits
    // and checked only when a byte is stored.
    long long row = 0, column = 0;
    const auto put = [&](std::uint8_t v) {
        const long long at = row * pitch + column++;
        if (at >= 0 && at < static_cast<long long>(rows.size())) rows[static_cast<std::size_t>(at)] = v;
    };
    std::size_t i = 0;
    for (;;) {
        std::uint8_t count = 0, value = 0;
        // Data comes in pairs. A count above 0 is a run: 03 07 stores 7 three times. A count of 0
        // makes the second byte a command: 0 ends the line, 1 ends the picture, 2 jumps by the
        // next two bytes, and 3 or more is the length of a literal stretch.
        if (!byteAt(i, count) || !byteAt(i, value)) return false;
        if (count) {
            while (count--) put(value);
            continue;
        }
        if (value == 0) {
            column = 0;
            ++row;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            std::uint8_t dx = 0, dy = 0;
            if (!byteAt(i, dx) || !byteAt(i, dy)) return false;
            column += dx;
            row += dy;
        } else {
            for (int n = 0; n < value; ++n) {
                std::uint8_t literal = 0;
                if (!byteAt(i, literal)) return false;
                put(literal);
            }
            // Literal stretches are padded to an even length: 00 03 is followed by three pixels
            // and one filler byte, which must be skipped or every later pair would be read out of
            // step.
            if (value & 1) {
                std::uint8_t pad = 0;
                if (!byteAt(i, pad)) return false;
            }
        }
    }
}

// Why a picture of these bits and compression is not read: the game reads pictures of 8 or 24
// bits per pixel, uncompressed, or 8-bit run-length packed from the bottom row up.
std::string UnreadKind(unsigned bits, std::uint32_t compression, bool topDown) {
    // Called only for kinds already turned down, so under kRgb the depth is neither 8 nor 24, and
    // an RLE8 picture that is not top-down has a depth other than 8.
    const std::string readable = "; the game reads 8 or 24 bits per pixel, uncompressed or RLE8";
    switch (compression) {
        case kRgb:
            return "its pixels have " + std::to_string(bits) + (bits == 1 ? " bit" : " bits") + " each" + readable;
        case kRle8:
            if (topDown) return "its run-length rows run from the top, which RLE8 does not allow";
            return "its RLE8 pixels have " + std::to_string(bits) + " bits each" + readable;
        case 2: return "its pixels are RLE4 packed" + readable;
        case 3: return "its pixels are laid out by bit masks (BITFIELDS)" + readable;
        case 4: return "its pixels are JPEG compressed" + readable;
        case 5: return "its pixels are PNG compressed" + readable;
        default: return "its compression kind " + std::to_string(compression) + " is unknown" + readable;
    }
}

}  // namespace

bool DecodeBitmap(std::string_view file, DecodedBitmap& out, std::string* refusal) {
    out = {};
    const auto refuse = [&](std::string why) {
        if (refusal) *refusal = std::move(why);
        out = {};
        return false;
    };
    if (file.empty()) return refuse("the file is empty");
    if (std::string problem = CheckBitmapHeader(file.substr(0, BitmapHeaderBytes), file.size()); !problem.empty())
        return refuse(std::move(problem));
    // CheckBitmapHeader leaves files that do not start like a bitmap to the loader, so the
    // signature is tested here.
    if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') return refuse("it is no BMP picture");
    // The length is tested first, so Read32 stays in bounds. Past this line at least 54 bytes
    // exist, which covers the fixed header fields read below, the last ending at byte 49.
    if (file.size() < kFileHeader + kInfoHeader || Read32(file, 14) < kInfoHeader)
        return refuse("its header is of the old 12-byte kind, which the game does not read");
    const std::uint32_t dataAt = Read32(file, 10);
    const std::uint32_t infoSize = Read32(file, 14);
    const auto width = static_cast<std::int32_t>(Read32(file, 18));
    const auto signedHeight = static_cast<std::int32_t>(Read32(file, 22));
    const std::uint16_t bits = Read16(file, 28);
    const std::uint32_t compression = Read32(file, 30);
    std::uint32_t colours = Read32(file, 46);
    // CheckBitmapHeader has refused these already; the decoder does not lean on it alone.
    if (width <= 0 || width > MaxPictureSide || signedHeight == 0 || signedHeight < -MaxPictureSide ||
        signedHeight > MaxPictureSide || kFileHeader + infoSize > file.size() || dataAt > file.size())
        return refuse("its header does not fit the file");
    // A negative height means that the top row comes first. The range check above makes the
    // negation safe from overflow.
    const bool topDown = signedHeight < 0;
    const int height = topDown ? -signedHeight : signedHeight;
    const bool rle8 = bits == 8 && compression == kRle8 && !topDown;
    if (!((bits == 8 || bits == 24) && compression == kRgb) && !rle8)
        return refuse(UnreadKind(bits, compression, topDown));

    std::array<std::uint16_t, 256> palette{};
    if (bits == 8) {
        // A count of 0 stands for the full 256, and a larger one is cut to what an 8-bit pixel can
        // reach.
        if (colours == 0 || colours > 256) colours = 256;
        const std::size_t paletteAt = kFileHeader + infoSize;
        // With a 40-byte info header and 256 colours the palette runs from byte 54 to byte 1078.
        // Entries are 4 bytes each: blue, green, red and one that is not read.
        if (paletteAt + 4 * std::size_t{colours} > file.size()) return refuse("the file ends inside its palette");
        for (std::uint32_t c = 0; c < colours; ++c) {
            const std::size_t at = paletteAt + 4 * std::size_t{c};
            palette[c] = Rgb565(static_cast<unsigned char>(file[at + 2]), static_cast<unsigned char>(file[at + 1]),
                                static_cast<unsigned char>(file[at]));
        }
    }

    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and are stored
    // in 16.
    const std::size_t pitch = (static_cast<std::size_t>(width) * (bits / 8) + 3) & ~std::size_t{3};
    std::string_view data = file.substr(dataAt);
    std::vector<std::uint8_t> unpacked;
    if (rle8) {
        if (!DecodeRle8(data, static_cast<int>(pitch), height, unpacked))
            return refuse("its run-length pixels end before their end mark");
        // From here data points into unpacked, which therefore has to outlive the loop below. It
        // holds exactly pitch * height bytes, so only plain files need the length test.
        data = std::string_view(reinterpret_cast<const char*>(unpacked.data()), unpacked.size());
    } else if (data.size() < pitch * static_cast<std::size_t>(height)) {
        return refuse("the file ends inside its pixels");
    }

    out.Width = width;
    out.Height = height;
    out.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Pixels are stored top row first, so a bottom-up file is read backwards: with a height of
        // 3, row 0 comes from file row 2.
        const auto fileRow = static_cast<std::size_t>(topDown ? y : height - 1 - y);
        const auto* from = reinterpret_cast<const unsigned char*>(data.data()) + fileRow * pitch;
        std::uint16_t* to = &out.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
        for (int x = 0; x < width; ++x) {
            if (bits == 24) {
                const unsigned char* bgr = from + 3 * static_cast<std::size_t>(x);
                to[x] = Rgb565(bgr[2], bgr[1], bgr[0]);
            } else {
                // Without this test an index past a short palette would silently come out as
                // black, the value of the unfilled entries.
                if (from[x] >= colours)
                    return refuse("pixel " + std::to_string(x) + ", " + std::to_string(y) + " is colour " +
                                  std::to_string(from[x]) + " of a palette of " + std::to_string(colours));
                to[x] = palette[from[x]];
            }
        }
    }
    return true;
}

// Expects width * height pixels, top row first and without padding between rows. A 5 x 2 picture
// has 16-byte rows, 32 bytes of pixels and 86 bytes in all. DecodeBitmap gives back the same
// RGB565 values, because cutting a widened channel to its top bits restores it.
std::string EncodeBitmap24(const std::uint16_t* pixels, int width, int height) {
    const std::size_t pitch = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    const std::size_t imageSize = pitch * static_cast<std::size_t>(height);
    std::string out;
    out.reserve(kFileHeader + kInfoHeader + imageSize);
    out += "BM";
    Put32(out, static_cast<std::uint32_t>(kFileHeader + kInfoHeader + imageSize));
    Put32(out, 0);
    Put32(out, kFileHeader + kInfoHeader);
    Put32(out, kInfoHeader);
    Put32(out, static_cast<std::uint32_t>(width));
    // Positive, so readers take the rows as bottom-up, which is the order the loop below writes.
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, kRgb);
    Put32(out, static_cast<std::uint32_t>(imageSize));
    for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution and palette: none

    const std::size_t rowsAt = out.size();
    // Zero-filled first, so the padding at the end of each row needs no writing of its own.
    out.resize(rowsAt + imageSize, '\0');
    for (int y = 0; y < height; ++y) {
        const std::uint16_t* from = pixels + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width);
        char* to = out.data() + rowsAt + static_cast<std::size_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            const unsigned p = from[x];
            char* bgr = to + 3 * static_cast<std::size_t>(x);
            // Blue goes first, as the format stores it. A 5-bit 16 widens to 131 and 31 to 255.
            bgr[0] = static_cast<char>(Widen5(p & 31));
            bgr[1] = static_cast<char>(Widen6((p >> 5) & 63));
            bgr[2] = static_cast<char>(Widen5(p >> 11));
        }
    }
    return out;
}

}  // namespace orvanta
