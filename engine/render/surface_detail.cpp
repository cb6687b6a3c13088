/*
 * Makes surface patterns and a cloud picture on the CPU from hashed lattice noise, with fixed
 * seeds so that every run gives the same pixels. For each texel DetailAt returns colour
 * multipliers around 1 and a separate mortar mask, which SurfaceDetailPixels packs into four
 * bytes. The patterns are meant to repeat, so noise periods, wave counts and block counts must
 * stay whole numbers per tile.
 */
#include "engine/render/surface_detail.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/common.hpp>

namespace engine {

namespace {

// Unsigned arithmetic wraps by definition, so overflow in the products is harmless and repeatable.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

float Random01(int x, int y, uint32_t seed) {
    return float(Hash(x, y, seed) & 0xffffu) / 65535.0f;
}

// Value noise on a lattice of `period` cells that wraps, so the picture tiles without a seam.
float TileNoise(float u, float v, int period, uint32_t seed) {
    const float x = u * float(period), y = v * float(period);
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int i, int j) {
        // The remainder of a negative number is negative in C++, hence the second modulo: with
        // period 4, cell -1 becomes 3 and cell 4 becomes 0.
        return Random01(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    // Smoothed weights have zero slope at the lattice lines, which would otherwise show as
    // creases.
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    return glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), sx),
                    glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx), sy);
}

// Octaves from `period` up, each twice as fine and half as strong; 0 to 1.
float Fbm(float u, float v, int period, int octaves, uint32_t seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Doubling keeps the period whole, so every octave wraps. Each takes its own seed so that
        // the layers don't line up.
        sum += weight * TileNoise(u, v, period << i, seed + uint32_t(i));
        total += weight;
        weight *= 0.5f;
    }
    // Dividing by the weights used restores the 0 to 1 range: three octaves sum to 0.875. At least
    // one octave is needed, or this is 0/0.
    return sum / total;
}

struct Texel {
    float r = 1.0f, g = 1.0f, b = 1.0f;  // multipliers
    float mortar = 0.0f;
};

Texel Grey(float m) {
    return {m, m, m, 0.0f};
}

// Courses of blocks `rows` high and `columns` wide per tile, every other course shifted by half
// a block: bricks and roof tiles. `across` and `up` give the place inside the block, 0 to 1.
struct Course {
    int row, column;
    float across, up;
};
Course CourseAt(float u, float v, int rows, int columns) {
    const float y = v * float(rows);
    const int row = int(std::floor(y));
    // `rows` must be even, or the shifted courses would not alternate across the tile's top and
    // bottom edge.
    const float x = u * float(columns) + ((row & 1) ? 0.5f : 0.0f);
    const int column = int(std::floor(x));
    // A shifted course runs past the last column. With 4 columns, x = 4.3 falls in column 4, which
    // wraps to 0, so the block cut by the right edge keeps its shade on the left.
    return {row, ((column % columns) + columns) % columns, x - float(column), y - float(row)};
}

Texel DetailAt(SurfaceKind kind, float u, float v) {
    switch (kind) {
        case SurfaceKind::Paint:
            return {};
        case SurfaceKind::Asphalt: {
            // Taking a half away centres the noise on zero, so this grain moves the multiplier by
            // at most 0.11 either way.
            const float grain = Fbm(u, v, 32, 2, 11) - 0.5f;
            const float patches = Fbm(u, v, 4, 3, 12) - 0.5f;
            // One hash per cell of a 512 by 512 grid, of which about 3 in 100 pass the threshold.
            const float speck = Random01(int(u * 512), int(v * 512), 13) > 0.97f ? 0.18f : 0.0f;
            return Grey(1.0f + 0.22f * grain + 0.16f * patches + speck);
        }
        case SurfaceKind::Grass: {
            const float blotch = Fbm(u, v, 4, 3, 21) - 0.5f;
            // Four times as many cells along v as along u draws the noise out into streaks along
            // u. The factor must be whole for the tile to wrap.
            const float blades = Fbm(u, v * 4.0f, 32, 2, 22) - 0.5f;
            // Dryness starts at a noise of 0.55 and is full at about 0.88. It lifts red most and
            // lowers blue, turning the grass yellow.
            const float dry = std::clamp((Fbm(u, v, 2, 2, 23) - 0.55f) * 3.0f, 0.0f, 1.0f);
            const float m = 1.0f + 0.30f * blotch + 0.20f * blades;
            return {m * (1.0f + 0.35f * dry), m * (1.0f + 0.08f * dry), m * (1.0f - 0.2f * dry),
                    0.0f};
        }
        case SurfaceKind::Dirt: {
            const float base = Fbm(u, v, 8, 3, 31) - 0.5f;
            const float pebble = Random01(int(u * 256), int(v * 256), 32) > 0.93f ? -0.2f : 0.0f;
            return Grey(1.0f + 0.35f * base + pebble);
        }
        case SurfaceKind::Sand: {
            // Twelve whole waves fit the tile, and the wobble that bends them wraps as well,
            // shifting them by up to 0.6 of a wave.
            const float ripple = std::sin((v + 0.05f * TileNoise(u, v, 4, 41)) * 6.2831853f * 12.0f);
            const float grain = Fbm(u, v, 64, 1, 42) - 0.5f;
            return Grey(1.0f + 0.06f * ripple + 0.12f * grain);
        }
        case SurfaceKind::Snow: {
            const float soft = Fbm(u, v, 4, 3, 51) - 0.5f;
            const float sparkle = Random01(int(u * 512), int(v * 512), 52) > 0.995f ? 0.12f : 0.0f;
            return {1.0f + 0.08f * soft + sparkle, 1.0f + 0.08f * soft + sparkle,
                    1.0f + 0.05f * soft + sparkle, 0.0f};
        }
        case SurfaceKind::Brick: {
            const Course c = CourseAt(u, v, 8, 4);
            // A block is 1/4 of the tile wide and 1/8 high, so both limits give joints of the same
            // thickness, 0.0125 of the tile.
            const bool joint = c.across < 0.05f || c.up < 0.1f;
            const float shade = 1.0f + 0.28f * (Random01(c.row, c.column, 61) - 0.5f) +
                                0.14f * (Fbm(u, v, 16, 2, 62) - 0.5f);
            // Joints are marked only in the mask; the colour multipliers run on through them.
            return {shade, shade, shade, joint ? 1.0f : 0.0f};
        }
        case SurfaceKind::Plaster: {
            const float soft = Fbm(u, v, 4, 4, 71) - 0.5f;
            const float stain = std::clamp((Fbm(u, v, 2, 3, 72) - 0.6f) * 2.0f, 0.0f, 1.0f);
            return Grey(1.0f + 0.14f * soft - 0.18f * stain);
        }
        case SurfaceKind::RoofTiles: {
            const Course c = CourseAt(u, v, 10, 6);
            // Each tile is lit at its lower lip and shaded where the tile above overlaps it.
            const float lip = 0.7f + 0.45f * (1.0f - c.up);
            const float seam = c.across < 0.04f ? 0.6f : 1.0f;
            const float vary = 1.0f + 0.16f * (Random01(c.row, c.column, 81) - 0.5f);
            return Grey(lip * seam * vary);
        }
        case SurfaceKind::Wood: {
            const int planks = 8;
            const float x = u * float(planks);
            const int plank = int(std::floor(x));
            const float across = x - float(plank);
            // The grain makes 18 whole waves along v. The `across` term breaks its phase from
            // plank to plank, at the dark seam.
            const float grain = std::sin((v * 3.0f + across * 0.6f +
                                          0.8f * TileNoise(u, v, 2, 91)) *
                                         6.2831853f * 6.0f);
            const float vary = 1.0f + 0.24f * (Random01(plank % planks, 0, 92) - 0.5f);
            const float seam = across < 0.05f ? 0.55f : 1.0f;
            return Grey(vary * seam * (1.0f + 0.10f * grain));
        }
    }
    return {};
}

uint8_t Encode(float multiplier) {
    // 128 stands for 1, so multipliers up to about 1.99 fit and larger ones saturate: 0.9 gives
    // 115.2, stored as 115. Adding the half after the clamp rounds without passing 255.
    return uint8_t(std::clamp(multiplier * 128.0f, 0.0f, 255.0f) + 0.5f);
}

}  // namespace

float SurfaceDetailTile(SurfaceKind kind) {
    switch (kind) {
        case SurfaceKind::Paint:
            return 1.0f;
        case SurfaceKind::Asphalt:
        case SurfaceKind::Dirt:
        case SurfaceKind::Sand:
            return 4.0f;
        case SurfaceKind::Grass:
        case SurfaceKind::Snow:
            return 6.0f;
        case SurfaceKind::Brick:
        case SurfaceKind::RoofTiles:
        case SurfaceKind::Wood:
            return 2.0f;
        case SurfaceKind::Plaster:
            return 3.0f;
    }
    return 1.0f;
}

std::vector<uint8_t> SurfaceDetailPixels(SurfaceKind kind) {
    constexpr int n = kSurfaceDetailSize;
    std::vector<uint8_t> pixels(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Texel centres keep u and v strictly between 0 and 1, so the cell and row indices in
            // DetailAt stay in range and the first and last texels are not duplicates.
            const Texel t = DetailAt(kind, (float(x) + 0.5f) / n, (float(y) + 0.5f) / n);
            uint8_t* p = &pixels[(size_t(y) * n + size_t(x)) * 4];
            p[0] = Encode(t.r);
            p[1] = Encode(t.g);
            p[2] = Encode(t.b);
            p[3] = uint8_t(std::clamp(t.mortar, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    return pixels;
}

std::vector<uint8_t> CloudPixels() {
    constexpr int n = kCloudSize;
    std::vector<uint8_t> pixels(size_t(n) * n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float u = (float(x) + 0.5f) / n, v = (float(y) + 0.5f) / n;
            // One byte per texel holds the plain density, with no 128 midpoint. Five octaves run
            // from 4 to 64 cells.
            const float density = Fbm(u, v, 4, 5, 101);
            pixels[size_t(y) * n + size_t(x)] =
                uint8_t(std::clamp(density, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    return pixels;
}

}  // namespace engine
