// Off-screen drawing backend: rasterises the triangles into memory, for screenshots, render textures and
// headless runs.
#include "engine/soft_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/director.h"
#include "engine/texture.h"

namespace eng {

namespace {

// Vertices snap to 1/256 pixel so that edge tests are exact integers: two triangles sharing an edge then
// cover every pixel along it exactly once (no seams, no doubly blended diagonals).
constexpr int kSub = 256;
constexpr float kMaxCoord = 1e6f;  // keeps the fixed-point products inside 64 bits

int64_t fixed(float f) {
    return static_cast<int64_t>(std::lround(std::clamp(f, -kMaxCoord, kMaxCoord) * kSub));
}

// Top and left edges own the pixels centred exactly on them (for the winding used below).
bool topLeft(int64_t dx, int64_t dy) {
    return dy < 0 || (dy == 0 && dx > 0);
}

int64_t floorDiv(int64_t n, int64_t d) {
    int64_t q = n / d;
    return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}
// For w(i) = w0 - step * i: the last i with w(i) >= 0 when step > 0, the first when step < 0.
int64_t lastInside(int64_t w0, int64_t step) {
    return floorDiv(w0, step);
}
int64_t firstInside(int64_t w0, int64_t step) {
    return -floorDiv(w0, -step);
}

int mul255(int a, int b) {
    return (a * b + 127) / 255;
}

void blend(uint8_t* d, int r, int g, int b, int a) {
    if (a >= 255) {
        d[0] = uint8_t(r), d[1] = uint8_t(g), d[2] = uint8_t(b), d[3] = 255;
    } else if (d[3] == 255) {
        d[0] = uint8_t((r * a + d[0] * (255 - a) + 127) / 255);
        d[1] = uint8_t((g * a + d[1] * (255 - a) + 127) / 255);
        d[2] = uint8_t((b * a + d[2] * (255 - a) + 127) / 255);
    } else {
        // Straight alpha over a see-through target (render textures): weight each colour by its coverage.
        int da = d[3];
        int outA = (a * 255 + da * (255 - a) + 127) / 255;
        if (outA == 0) return;
        int den = outA * 255;
        auto mix = [&](int s, int dc) {
            return uint8_t((s * a * 255 + dc * da * (255 - a) + den / 2) / den);
        };
        d[0] = mix(r, d[0]), d[1] = mix(g, d[1]), d[2] = mix(b, d[2]), d[3] = uint8_t(outA);
    }
}

// The pixel loops, one per kind of triangle so the common ones (one tint, often white) do the least work.
enum class Shade { Solid, Texture, TintedTexture, Gradient };

// `start`/`step`: texel x, texel y, then (gradients only) r, g, b, a at the span's first pixel and per pixel.
template <Shade kind>
void shadeSpan(uint8_t* d, int n, const float* start, const float* step, const Image* tex, Color4 tint) {
    const int tw = tex ? tex->width : 0, th = tex ? tex->height : 0;
    for (int i = 0; i < n; ++i, d += 4) {
        const float fi = float(i);
        int r = tint.r, g = tint.g, b = tint.b, a = tint.a;
        if constexpr (kind == Shade::Gradient) {
            r = int(start[2] + step[2] * fi + 0.5f);
            g = int(start[3] + step[3] * fi + 0.5f);
            b = int(start[4] + step[4] * fi + 0.5f);
            a = int(start[5] + step[5] * fi + 0.5f);
        }
        if (kind != Shade::Solid && tex) {
            // Truncation is floor here: anything below 0 is clamped to the first texel anyway.
            const int tx = std::clamp(int(start[0] + step[0] * fi), 0, tw - 1);
            const int ty = std::clamp(int(start[1] + step[1] * fi), 0, th - 1);
            const uint8_t* t = &tex->rgba[(size_t(ty) * tw + tx) * 4];
            if constexpr (kind == Shade::Texture) {
                r = t[0], g = t[1], b = t[2], a = t[3];
            } else {
                r = mul255(t[0], r), g = mul255(t[1], g), b = mul255(t[2], b), a = mul255(t[3], a);
            }
        }
        if (a > 0) blend(d, r, g, b, a);
    }
}

}  // namespace

SoftRenderBackend::SoftRenderBackend(int w, int h) {
    drawing_ = {std::max(w, 0), std::max(h, 0), {}};
    drawing_.rgba.assign(size_t(drawing_.width) * drawing_.height * 4, 0);
    done_ = drawing_;
}

void SoftRenderBackend::begin(int w, int h, Color4 clear) {
    drawing_.width = std::max(w, 0);
    drawing_.height = std::max(h, 0);
    drawing_.rgba.resize(size_t(drawing_.width) * drawing_.height * 4);
    // One pixel, then the filled part copied onto the rest, doubling each time.
    uint8_t* p = drawing_.rgba.data();
    const size_t total = drawing_.rgba.size();
    if (total == 0) return;
    p[0] = clear.r, p[1] = clear.g, p[2] = clear.b, p[3] = clear.a;
    for (size_t done = 4; done < total; done *= 2) std::memcpy(p + done, p, std::min(done, total - done));
}

void SoftRenderBackend::triangles(const Texture* tex, const Vertex* v, int count) {
    const Image* img = tex ? &tex->image() : nullptr;
    if (img &&
        (img->width <= 0 || img->height <= 0 || img->rgba.size() < size_t(img->width) * img->height * 4))
        return;
    for (int i = 0; i + 2 < count; i += 3) triangle(img, v[i], v[i + 1], v[i + 2]);
}

void SoftRenderBackend::triangle(const Image* tex, Vertex a, Vertex b, Vertex c) {
    for (const Vertex* p : {&a, &b, &c})
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) return;
    int64_t ax = fixed(a.x), ay = fixed(a.y), bx = fixed(b.x), by = fixed(b.y), cx = fixed(c.x),
            cy = fixed(c.y);
    int64_t area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (area == 0) return;
    if (area < 0) {
        std::swap(b, c);
        std::swap(bx, cx);
        std::swap(by, cy);
        area = -area;
    }
    const int W = drawing_.width, H = drawing_.height;
    int x0 = int(std::max<int64_t>(0, std::min({ax, bx, cx}) / kSub - 1));
    int y0 = int(std::max<int64_t>(0, std::min({ay, by, cy}) / kSub - 1));
    int x1 = int(std::min<int64_t>(W - 1, std::max({ax, bx, cx}) / kSub + 1));
    int y1 = int(std::min<int64_t>(H - 1, std::max({ay, by, cy}) / kSub + 1));
    if (x0 > x1 || y0 > y1) return;

    // Edge e(p) = d.x * (p.y - from.y) - d.y * (p.x - from.x): positive inside, and the weight of the
    // corner opposite the edge once divided by the area.
    struct Edge {
        int64_t dx, dy, fx, fy;
        int64_t bias;  // -1 keeps pixels centred on an edge that is not top-left outside
        int64_t at(int64_t px, int64_t py) const { return dx * (py - fy) - dy * (px - fx) + bias; }
    };
    auto edge = [](int64_t fx, int64_t fy, int64_t tx, int64_t ty) {
        return Edge{tx - fx, ty - fy, fx, fy, topLeft(tx - fx, ty - fy) ? 0 : -1};
    };
    const Edge ea = edge(bx, by, cx, cy), eb = edge(cx, cy, ax, ay), ec = edge(ax, ay, bx, by);
    const double inv = 1.0 / double(area);
    const bool flat = a.color == b.color && b.color == c.color;
    const int tw = tex ? tex->width : 0, th = tex ? tex->height : 0;

    // Attributes are planes over the triangle: value at a row's first pixel plus a step per pixel.
    struct Plane {
        double at(double wa, double wb, double wc) const { return wa * va + wb * vb + wc * vc; }
        double va, vb, vc;
    };
    const Plane planes[] = {
        {a.u * tw, b.u * tw, c.u * tw},
        {a.v * th, b.v * th, c.v * th},
        {double(a.color.r), double(b.color.r), double(c.color.r)},
        {double(a.color.g), double(b.color.g), double(c.color.g)},
        {double(a.color.b), double(b.color.b), double(c.color.b)},
        {double(a.color.a), double(b.color.a), double(c.color.a)},
    };
    const int nPlanes = flat ? 2 : 6;
    float step[6];
    for (int k = 0; k < nPlanes; ++k)
        step[k] = float(-planes[k].at(double(ea.dy), double(eb.dy), double(ec.dy)) * kSub * inv);

    for (int y = y0; y <= y1; ++y) {
        const int64_t py = int64_t(y) * kSub + kSub / 2;
        const int64_t px0 = int64_t(x0) * kSub + kSub / 2;
        // The row's span: where every edge function is at least 0, in exact integers.
        int64_t lo = x0, hi = x1;
        for (const Edge* e : {&ea, &eb, &ec}) {
            const int64_t w0 = e->at(px0, py), step0 = e->dy * kSub;  // w(x) = w0 - step0 * (x - x0)
            if (step0 == 0) {
                if (w0 < 0) hi = lo - 1;
            } else if (step0 > 0) {
                hi = std::min(hi, x0 + lastInside(w0, step0));
            } else {
                lo = std::max(lo, x0 + firstInside(w0, step0));
            }
        }
        if (lo > hi) continue;
        const int64_t pxs = lo * kSub + kSub / 2;
        const double wa = double(ea.at(pxs, py) - ea.bias), wb = double(eb.at(pxs, py) - eb.bias),
                     wc = double(ec.at(pxs, py) - ec.bias);
        float start[6];
        for (int k = 0; k < nPlanes; ++k) start[k] = float(planes[k].at(wa, wb, wc) * inv);
        uint8_t* d = &drawing_.rgba[(size_t(y) * W + size_t(lo)) * 4];
        const int n = int(hi - lo + 1);
        if (!flat)
            shadeSpan<Shade::Gradient>(d, n, start, step, tex, a.color);
        else if (!tex)
            shadeSpan<Shade::Solid>(d, n, start, step, tex, a.color);
        else if (a.color == Color4{255, 255, 255, 255})
            shadeSpan<Shade::Texture>(d, n, start, step, tex, a.color);
        else
            shadeSpan<Shade::TintedTexture>(d, n, start, step, tex, a.color);
    }
}

void SoftRenderBackend::end() {
    std::swap(drawing_, done_);
}

bool SoftRenderBackend::readPixels(Image& out) {
    out = done_;
    return true;
}

std::unique_ptr<RenderBackend> makeOffscreenRenderer(int w, int h) {
    return std::make_unique<SoftRenderBackend>(w, h);
}

Image captureFrame(Director& director) {
    const Size px = director.frameSize();
    SoftRenderBackend backend(int(std::lround(px.width)), int(std::lround(px.height)));
    director.render(backend);
    Image out;
    backend.readPixels(out);
    return out;
}

}  // namespace eng
