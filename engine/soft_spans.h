// The off-screen renderer's pixel loops: one row span of a triangle, one loop per kind of shading, with
// the common spans (opaque colour, a texture row walked texel by texel) at the speed of a copy.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/geometry.h"
#include "engine/image.h"

namespace eng::spans {

inline int mul255(int a, int b) {
    return (a * b + 127) / 255;
}

// Straight alpha over a see-through target (render textures): each colour weighted by its coverage.
inline void blendSeeThrough(uint8_t* d, int r, int g, int b, int a) {
    int da = d[3];
    int outA = (a * 255 + da * (255 - a) + 127) / 255;
    if (outA == 0) return;
    int den = outA * 255;
    auto mix = [&](int s, int dc) { return uint8_t((s * a * 255 + dc * da * (255 - a) + den / 2) / den); };
    d[0] = mix(r, d[0]), d[1] = mix(g, d[1]), d[2] = mix(b, d[2]), d[3] = uint8_t(outA);
}

// Straight-alpha "source over" of one pixel; the frame itself is opaque, so that case comes first.
inline void blend(uint8_t* d, int r, int g, int b, int a) {
    if (a >= 255) {
        d[0] = uint8_t(r), d[1] = uint8_t(g), d[2] = uint8_t(b), d[3] = 255;
    } else if (d[3] == 255) {
        d[0] = uint8_t((r * a + d[0] * (255 - a) + 127) / 255);
        d[1] = uint8_t((g * a + d[1] * (255 - a) + 127) / 255);
        d[2] = uint8_t((b * a + d[2] * (255 - a) + 127) / 255);
    } else {
        blendSeeThrough(d, r, g, b, a);
    }
}

// x / 255 for x up to 255 * 255 + 127 (the blends' largest sum), in shifts that stay inside 16 bits.
template <class T>
inline T div255(T x) {
    return T((x + 1 + (x >> 8)) >> 8);
}

// Source over an opaque target, one channel: the same result as blend() for every alpha (0 keeps the
// pixel, 255 replaces it), without a branch.
inline uint8_t over(int s, int d, int a) {
    return uint8_t(div255(s * a + d * (255 - a) + 127));
}

// Two pixels as eight 16-bit lanes, for the compiler's vector code on every machine (SSE2, NEON).
using Bytes8 = uint8_t __attribute__((vector_size(8)));
using Lanes8 = uint16_t __attribute__((vector_size(16)));

inline Lanes8 load2(const uint8_t* p) {
    Bytes8 b;
    std::memcpy(&b, p, 8);
    return __builtin_convertvector(b, Lanes8);
}

inline void store2(uint8_t* p, Lanes8 x) {
    const Bytes8 b = __builtin_convertvector(x, Bytes8);
    std::memcpy(p, &b, 8);
}

// `n` pixels of one colour: the first written, then the filled part copied onto the rest, doubling.
inline void fill(uint8_t* d, size_t n, const uint8_t (&px)[4]) {
    if (n == 0) return;
    std::memcpy(d, px, 4);
    const size_t total = n * 4;
    for (size_t done = 4; done < total; done *= 2) std::memcpy(d + done, d, std::min(done, total - done));
}

// One colour over `n` pixels; over an opaque target two pixels at a time.
inline void solid(uint8_t* d, int n, Color4 c, bool opaqueTarget) {
    if (c.a == 0) return;
    if (c.a == 255) return fill(d, size_t(n), {c.r, c.g, c.b, 255});
    if (!opaqueTarget) {
        for (int i = 0; i < n; ++i, d += 4) blend(d, c.r, c.g, c.b, c.a);
        return;
    }
    // Alpha's own sum comes to 255 for every alpha: the target stays opaque.
    const uint16_t a = c.a, ia = uint16_t(255 - a);
    const Lanes8 k = Lanes8{c.r, c.g, c.b, 255, c.r, c.g, c.b, 255} * a + 127;
    int i = 0;
    for (; i + 2 <= n; i += 2) store2(d + 4 * i, div255(load2(d + 4 * i) * ia + k));
    for (; i < n; ++i) blend(d + 4 * i, c.r, c.g, c.b, c.a);
}

// Texels src[0..n) onto d[0..n), untinted, by the texels' runs (Texture::runs): opaque runs are copied
// whole, clear ones skipped.
inline void copyRow(uint8_t* d, const uint8_t* src, const int8_t* runs, int n) {
    for (int i = 0; i < n;) {
        if (runs[i] != 0) {
            // Runs of a kind in a row (they stop at 127 texels) are taken as one.
            const bool opaque = runs[i] > 0;
            int j = i;
            while (j < n && (opaque ? runs[j] > 0 : runs[j] < 0)) j += std::abs(runs[j]);
            j = std::min(j, n);
            if (opaque) std::memcpy(d + 4 * i, src + 4 * i, size_t(j - i) * 4);
            i = j;
        } else {
            const uint8_t* t = src + 4 * i;
            blend(d + 4 * i, t[0], t[1], t[2], t[3]);
            ++i;
        }
    }
}

// One texel onto one pixel; a tinted one over an opaque target without a branch on its alpha.
template <bool kTinted>
inline void texel(uint8_t* d, const uint8_t* t, Color4 tint, bool opaqueTarget) {
    if constexpr (kTinted) {
        const int a = mul255(t[3], tint.a);
        if (opaqueTarget) {
            d[0] = over(mul255(t[0], tint.r), d[0], a);
            d[1] = over(mul255(t[1], tint.g), d[1], a);
            d[2] = over(mul255(t[2], tint.b), d[2], a);
        } else if (a > 0) {
            blend(d, mul255(t[0], tint.r), mul255(t[1], tint.g), mul255(t[2], tint.b), a);
        }
    } else if (t[3] == 255) {
        std::memcpy(d, t, 4);
    } else if (t[3] > 0) {
        blend(d, t[0], t[1], t[2], t[3]);
    }
}

// Tinted texels src[0..n) onto d[0..n) over an opaque target, two pixels at a time: texel times tint,
// then source over with the product's alpha, as texel<true>() does one by one.
inline void tintedPairs(uint8_t* d, const uint8_t* src, int n, Color4 tint) {
    const Lanes8 tv{tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a};
    const Lanes8 colours{0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0};
    const Lanes8 opaque{0, 0, 0, 255, 0, 0, 0, 255};
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const Lanes8 t = div255(load2(src + 4 * i) * tv + 127);
        const Lanes8 a = __builtin_shufflevector(t, t, 3, 3, 3, 3, 7, 7, 7, 7);
        store2(d + 4 * i, div255(((t & colours) | opaque) * a + load2(d + 4 * i) * (255 - a) + 127));
    }
    for (; i < n; ++i) texel<true>(d + 4 * i, src + 4 * i, tint, true);
}

// The same, by the texels' runs: clear runs leave the target as it is, so they are skipped.
inline void tintedOver(uint8_t* d, const uint8_t* src, const int8_t* runs, int n, Color4 tint) {
    for (int i = 0; i < n;) {
        if (runs[i] < 0) {
            i += std::min(-runs[i], n - i);
            continue;
        }
        int j = i;
        while (j < n && runs[j] >= 0) j += std::max<int>(runs[j], 1);
        j = std::min(j, n);
        tintedPairs(d + 4 * i, src + 4 * i, j - i, tint);
        i = j;
    }
}

// Whether int(start + step * i), in floats, is exactly int(start) + i for every i below n: one texel a
// pixel from a start on a 1/256 grid, small enough that no sum rounds.
inline bool wholeTexelSteps(float start, float step, int n) {
    return step == 1.0f && start >= 0 && start + float(n) < 65536.0f &&
           start * 256 == std::floor(start * 256);
}

// `start`/`step`: texel x and texel y at the span's first pixel and per pixel. Sampling is nearest, the
// texel index truncated and clamped to the texture (truncation is floor here: anything below 0 is clamped
// to the first texel anyway).
// `runs`: the texture's texel runs (Texture::runs).
template <bool kTinted>
void textured(uint8_t* d, int n, const float* start, const float* step, const Image& tex, const int8_t* runs,
              Color4 tint, bool opaqueTarget) {
    const int tw = tex.width, th = tex.height;
    if (step[1] == 0) {
        // Along one texture row, as unturned pictures are.
        const size_t rowStart = size_t(std::clamp(int(start[1]), 0, th - 1)) * size_t(tw);
        const uint8_t* row = &tex.rgba[rowStart * 4];
        const int8_t* rowRuns = runs + rowStart;
        if (wholeTexelSteps(start[0], step[0], n)) {
            // Texels t0, t0 + 1, ... up to the texture's last column, which then repeats.
            const int t0 = int(start[0]), inside = std::clamp(tw - t0, 0, n);
            if constexpr (kTinted) {
                if (opaqueTarget)
                    tintedOver(d, row + size_t(t0) * 4, rowRuns + t0, inside, tint);
                else
                    for (int i = 0; i < inside; ++i)
                        texel<true>(d + 4 * i, row + size_t(t0 + i) * 4, tint, false);
            } else {
                copyRow(d, row + size_t(t0) * 4, rowRuns + t0, inside);
            }
            for (int i = inside; i < n; ++i)
                texel<kTinted>(d + 4 * i, row + size_t(tw - 1) * 4, tint, opaqueTarget);
            return;
        }
        for (int i = 0; i < n; ++i) {
            const int tx = std::clamp(int(start[0] + step[0] * float(i)), 0, tw - 1);
            texel<kTinted>(d + 4 * i, row + size_t(tx) * 4, tint, opaqueTarget);
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        const float fi = float(i);
        const int tx = std::clamp(int(start[0] + step[0] * fi), 0, tw - 1);
        const int ty = std::clamp(int(start[1] + step[1] * fi), 0, th - 1);
        texel<kTinted>(d + 4 * i, &tex.rgba[(size_t(ty) * size_t(tw) + size_t(tx)) * 4], tint, opaqueTarget);
    }
}

// A span in one colour: solid, or a texture (with its texel runs) plain or tinted.
inline void oneColour(uint8_t* d, int n, const float* start, const float* step, const Image* tex,
                      const int8_t* runs, Color4 c, bool opaqueTarget) {
    if (!tex)
        solid(d, n, c, opaqueTarget);
    else if (c == Color4{255, 255, 255, 255})
        textured<false>(d, n, start, step, *tex, runs, c, opaqueTarget);
    else
        textured<true>(d, n, start, step, *tex, runs, c, opaqueTarget);
}

// Colours that vary over the triangle: r, g, b, a follow `start`/`step` from index 2 on; a texture, when
// there is one, is modulated by them.
inline void gradient(uint8_t* d, int n, const float* start, const float* step, const Image* tex) {
    const int tw = tex ? tex->width : 0, th = tex ? tex->height : 0;
    for (int i = 0; i < n; ++i, d += 4) {
        const float fi = float(i);
        int r = int(start[2] + step[2] * fi + 0.5f);
        int g = int(start[3] + step[3] * fi + 0.5f);
        int b = int(start[4] + step[4] * fi + 0.5f);
        int a = int(start[5] + step[5] * fi + 0.5f);
        if (tex) {
            const int tx = std::clamp(int(start[0] + step[0] * fi), 0, tw - 1);
            const int ty = std::clamp(int(start[1] + step[1] * fi), 0, th - 1);
            const uint8_t* t = &tex->rgba[(size_t(ty) * size_t(tw) + size_t(tx)) * 4];
            r = mul255(t[0], r), g = mul255(t[1], g), b = mul255(t[2], b), a = mul255(t[3], a);
        }
        if (a > 0) blend(d, r, g, b, a);
    }
}

}  // namespace eng::spans
