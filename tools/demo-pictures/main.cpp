// velmora-demo-pictures FOLDER: writes the demo game's pictures as PNG files
// into FOLDER: an 800 x 600 title picture, two small sprite pictures with
// soft alpha edges, and a hard-edged star emblem at twice its shown size on
// the key colour, which the half-size effect smooths. The pictures are computed, so
// the demo carries no binaries.
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/files.h"

namespace {

bool writePng(const std::string& path, int w, int h, const std::vector<uint32_t>& bgra) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    std::vector<uint8_t> file;
    bool ok = png_image_write_get_memory_size(image, size, 0, bgra.data(), 0, nullptr) != 0;
    if (ok) {
        file.resize(size);
        ok = png_image_write_to_memory(&image, file.data(), &size, 0, bgra.data(), 0, nullptr) != 0;
        file.resize(size);
    }
    ok = ok && HOSTreplaceFile(path, file) == 0;
    if (!ok) std::fprintf(stderr, "velmora-demo-pictures: cannot write %s\n", path.c_str());
    return ok;
}

uint32_t rgba(int r, int g, int b, int a) {
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

// A night-blue gradient with a pale horizon band and a grid of stars.
std::vector<uint32_t> title(int w, int h) {
    std::vector<uint32_t> p(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double t = static_cast<double>(y) / h;
            const double band = std::exp(-std::pow((t - 0.7) * 8.0, 2.0));
            int r = static_cast<int>(20 + 60 * t + 150 * band), g = static_cast<int>(24 + 40 * t + 110 * band),
                b = static_cast<int>(70 + 90 * t + 40 * band);
            if ((x * 7919 + y * 104729) % 997 == 0 && t < 0.6) r = g = b = 240;
            p[static_cast<size_t>(y * w + x)] = rgba(r > 255 ? 255 : r, g > 255 ? 255 : g, b > 255 ? 255 : b, 255);
        }
    return p;
}

// A filled disc of the colour with a soft alpha edge.
std::vector<uint32_t> disc(int size, int r, int g, int b) {
    std::vector<uint32_t> p(static_cast<size_t>(size * size));
    const double c = (size - 1) / 2.0, radius = size / 2.0 - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - c, y - c);
            const double a = d < radius - 2 ? 1.0 : d > radius ? 0.0 : (radius - d) / 2.0;
            const double shade = 1.0 - 0.4 * d / radius;
            p[static_cast<size_t>(y * size + x)] = rgba(static_cast<int>(r * shade), static_cast<int>(g * shade),
                                                        static_cast<int>(b * shade), static_cast<int>(a * 255));
        }
    return p;
}

// A five-pointed star of one colour on the opaque key colour (magenta), its
// edges hard: every pixel is one or the other.
std::vector<uint32_t> star(int size) {
    constexpr double Pi = 3.14159265358979323846;
    double vx[10], vy[10];
    const double c = size / 2.0;
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 ? 0.4 : 1.0) * (size / 2.0 - 2), a = -Pi / 2 + i * Pi / 5;
        vx[i] = c + r * std::cos(a);
        vy[i] = c + r * std::sin(a);
    }
    std::vector<uint32_t> p(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            bool in = false;  // even-odd rule over the ten edges
            for (int i = 0, j = 9; i < 10; j = i++)
                if ((vy[i] > py) != (vy[j] > py) && px < vx[j] + (vx[i] - vx[j]) * (py - vy[j]) / (vy[i] - vy[j]))
                    in = !in;
            p[static_cast<size_t>(y * size + x)] = in ? rgba(255, 224, 120, 255) : rgba(255, 0, 255, 255);
        }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-demo-pictures FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = writePng(folder + "/title.png", 800, 600, title(800, 600));
    ok = writePng(folder + "/spr_a.png", 64, 64, disc(64, 250, 190, 60)) && ok;
    ok = writePng(folder + "/spr_b.png", 48, 48, disc(48, 90, 200, 250)) && ok;
    ok = writePng(folder + "/spr_c.png", 96, 96, star(96)) && ok;
    return ok ? 0 : 1;
}
