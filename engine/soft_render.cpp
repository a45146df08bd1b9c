// Off-screen drawing backend: rasterises the triangles into memory, for screenshots, render textures and
// headless runs.
#include "engine/soft_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/director.h"
#include "engine/soft_spans.h"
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

// Edge e(p) = d.x * (p.y - from.y) - d.y * (p.x - from.x): positive inside, and the weight of the corner
// opposite the edge once divided by the area.
struct Edge {
    int64_t dx, dy, fx, fy;
    int64_t bias;  // -1 keeps pixels centred on an edge that is not top-left outside
    int64_t at(int64_t px, int64_t py) const { return dx * (py - fy) - dy * (px - fx) + bias; }
};

// Where one edge cuts each row, row after row: along a row w(x) = w0 - step * (x - x0), so the edge is
// inside up to (step > 0) or from (step < 0) floor(w0 / step) pixels in. w0 grows by dx * kSub a row,
// so the quotient is carried from row to row instead of divided anew, in exact integers.
class EdgeWalk {
  public:
    EdgeWalk(const Edge& e, int64_t px0, int64_t py0)
        : w0_(e.at(px0, py0)), step_(e.dy * kSub), inc_(e.dx * kSub) {
        if (step_ == 0) return;
        den_ = step_ > 0 ? step_ : -step_;
        q_ = floorDiv(w0_, den_);
        r_ = w0_ - q_ * den_;
        qInc_ = floorDiv(inc_, den_);
        rInc_ = inc_ - qInc_ * den_;
    }
    // Narrows [lo, hi] (pixel offsets from x0) to where this edge is inside on the current row.
    void clip(int64_t& lo, int64_t& hi) const {
        if (step_ == 0) {
            if (w0_ < 0) hi = lo - 1;
        } else if (step_ > 0) {
            hi = std::min(hi, q_);
        } else {
            lo = std::max(lo, -q_);
        }
    }
    void nextRow() {
        if (step_ == 0) {
            w0_ += inc_;
            return;
        }
        q_ += qInc_;
        r_ += rInc_;
        if (r_ >= den_) r_ -= den_, ++q_;
    }

  private:
    int64_t w0_, step_, inc_;
    int64_t den_ = 1, q_ = 0, r_ = 0, qInc_ = 0, rInc_ = 0;  // w0 = q * den + r, 0 <= r < den
};

struct FixedRect {
    int64_t x0, y0, x1, y1;
};

// Whether six vertices of one colour are two triangles halving an unturned rectangle, and which one (in
// fixed point, left top to right bottom).
bool halvedRectangle(const Vertex* v, FixedRect& r) {
    for (int i = 0; i < 6; ++i)
        if (!(v[i].color == v[0].color) || !std::isfinite(v[i].x) || !std::isfinite(v[i].y)) return false;
    int64_t x[6], y[6];
    for (int i = 0; i < 6; ++i) x[i] = fixed(v[i].x), y[i] = fixed(v[i].y);
    r = {*std::min_element(x, x + 6), *std::min_element(y, y + 6), *std::max_element(x, x + 6),
         *std::max_element(y, y + 6)};
    // Corners numbered by (right, bottom) bits; the four xor to 0, so a triangle's three distinct ones xor
    // to the corner it misses.
    int missing[2];
    for (int t = 0; t < 2; ++t) {
        int seen = 0, all = 0;
        for (int i = 3 * t; i < 3 * t + 3; ++i) {
            if ((x[i] != r.x0 && x[i] != r.x1) || (y[i] != r.y0 && y[i] != r.y1)) return false;
            const int corner = (x[i] == r.x1 ? 1 : 0) | (y[i] == r.y1 ? 2 : 0);
            if (seen & (1 << corner)) return false;
            seen |= 1 << corner;
            all ^= corner;
        }
        missing[t] = all;
    }
    // The halves meet along one diagonal when they miss opposite corners.
    return r.x0 < r.x1 && r.y0 < r.y1 && missing[0] == (missing[1] ^ 3);
}

// The pixels whose centres a rectangle's halves cover: left and top edges own the centres on them, right
// and bottom ones do not. First and last column, first and last row.
struct PixelRect {
    int64_t c0, r0, c1, r1;
};
int64_t firstCentreFrom(int64_t f) {
    return -floorDiv(kSub / 2 - f, kSub);
}
PixelRect pixelsOf(const FixedRect& r) {
    return {firstCentreFrom(r.x0), firstCentreFrom(r.y0), firstCentreFrom(r.x1) - 1,
            firstCentreFrom(r.y1) - 1};
}

// Whether `count` vertices are one opaque colour halving an unturned rectangle over every pixel of a w × h
// target: drawn, they write every pixel once, whatever was there before.
bool coversOpaquely(const Vertex* v, int count, int w, int h) {
    FixedRect r;
    if (count != 6 || v[0].color.a != 255 || !halvedRectangle(v, r)) return false;
    const PixelRect p = pixelsOf(r);
    return p.c0 <= 0 && p.r0 <= 0 && p.c1 >= w - 1 && p.r1 >= h - 1;
}

}  // namespace

// Until a frame is finished, the last one is a see-through frame of the given size; the frame being
// drawn gets its pixels at begin().
SoftRenderBackend::SoftRenderBackend(int w, int h) {
    done_ = {std::max(w, 0), std::max(h, 0), {}};
    done_.rgba.assign(size_t(done_.width) * done_.height * 4, 0);
}

void SoftRenderBackend::begin(int w, int h, Color4 clear) {
    drawing_.width = std::max(w, 0);
    drawing_.height = std::max(h, 0);
    drawing_.rgba.resize(size_t(drawing_.width) * drawing_.height * 4);
    clear_ = clear;
    clearPending_ = true;
    opaque_ = clear.a == 255;
}

void SoftRenderBackend::clear() {
    spans::fill(drawing_.rgba.data(), drawing_.rgba.size() / 4, {clear_.r, clear_.g, clear_.b, clear_.a});
    clearPending_ = false;
}

void SoftRenderBackend::triangles(const Texture* tex, const Vertex* v, int count) {
    const Image* img = tex ? &tex->image() : nullptr;
    if (img &&
        (img->width <= 0 || img->height <= 0 || img->rgba.size() < size_t(img->width) * img->height * 4))
        return;
    const int8_t* runs = img ? tex->runs().data() : nullptr;
    if (clearPending_) {
        if (!tex && coversOpaquely(v, count, drawing_.width, drawing_.height))
            clearPending_ = false, opaque_ = true;
        else
            clear();
    }
    for (int i = 0; i + 2 < count;) {
        if (i + 5 < count && rectangle(img, runs, v + i)) {
            i += 6;
        } else {
            triangle(img, runs, v[i], v[i + 1], v[i + 2]);
            i += 3;
        }
    }
}

// Two triangles halving an unturned rectangle, drawn row by row as one span each instead of two: solid,
// or a texture mapped one texel a pixel. Then the texel coordinates at every pixel centre are exact values
// on the 1/256 grid, which the triangles' planes also reach exactly, so the same texels come out. Any other
// pair is left to triangle() (false).
bool SoftRenderBackend::rectangle(const Image* tex, const int8_t* runs, const Vertex* v) {
    FixedRect r;
    if (!halvedRectangle(v, r)) return false;
    constexpr int64_t kLimit = int64_t(1) << 23;  // 32768 pixels: far inside what the planes keep exact
    if (std::max({-r.x0, r.x1, -r.y0, r.y1}) > kLimit) return false;
    float start[2] = {0, 0};
    const float step[2] = {1, 0};
    if (tex) {
        // Texel x along the left and right edges, texel y along the top and bottom, as the planes take them.
        float u[2], t[2];
        bool seenU[2] = {}, seenT[2] = {};
        for (int i = 0; i < 6; ++i) {
            const float fu = v[i].u * tex->width, ft = v[i].v * tex->height;
            const int right = fixed(v[i].x) == r.x1, bottom = fixed(v[i].y) == r.y1;
            if ((seenU[right] && u[right] != fu) || (seenT[bottom] && t[bottom] != ft)) return false;
            u[right] = fu, t[bottom] = ft, seenU[right] = seenT[bottom] = true;
        }
        auto wholeSteps = [](float from, float to, int64_t f0, int64_t f1) {
            return std::max(std::fabs(from), std::fabs(to)) < 32768.0f &&
                   (double(to) - double(from)) * kSub == double(f1 - f0) &&
                   from * kSub == std::floor(from * kSub);
        };
        if (!wholeSteps(u[0], u[1], r.x0, r.x1) || !wholeSteps(t[0], t[1], r.y0, r.y1)) return false;
        start[0] = u[0], start[1] = t[0];
    }
    const PixelRect p = pixelsOf(r);
    const int64_t c0 = std::max<int64_t>(p.c0, 0), c1 = std::min<int64_t>(p.c1, drawing_.width - 1);
    const int64_t r0 = std::max<int64_t>(p.r0, 0), r1 = std::min<int64_t>(p.r1, drawing_.height - 1);
    if (c0 > c1 || r0 > r1) return true;
    // Exact: the distance from an edge to a pixel centre is a whole number of 1/256 pixels.
    const float u0 = float(double(start[0]) + double(c0 * kSub + kSub / 2 - r.x0) / kSub);
    const int n = int(c1 - c0 + 1);
    const Color4 color = v[0].color;
    for (int64_t y = r0; y <= r1; ++y) {
        uint8_t* d = &drawing_.rgba[(size_t(y) * size_t(drawing_.width) + size_t(c0)) * 4];
        const float rowStart[2] = {u0, float(double(start[1]) + double(y * kSub + kSub / 2 - r.y0) / kSub)};
        spans::oneColour(d, n, rowStart, step, tex, runs, color, opaque_);
    }
    return true;
}

void SoftRenderBackend::triangle(const Image* tex, const int8_t* runs, Vertex a, Vertex b, Vertex c) {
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

    const int64_t px0 = int64_t(x0) * kSub + kSub / 2, py0 = int64_t(y0) * kSub + kSub / 2;
    EdgeWalk walks[] = {{ea, px0, py0}, {eb, px0, py0}, {ec, px0, py0}};
    for (int y = y0; y <= y1; ++y) {
        const int64_t py = int64_t(y) * kSub + kSub / 2;
        // The row's span: where every edge function is at least 0, in exact integers.
        int64_t lo = 0, hi = x1 - x0;
        for (EdgeWalk& w : walks) {
            w.clip(lo, hi);
            w.nextRow();
        }
        if (lo > hi) continue;
        lo += x0, hi += x0;
        const int64_t pxs = lo * kSub + kSub / 2;
        const double wa = double(ea.at(pxs, py) - ea.bias), wb = double(eb.at(pxs, py) - eb.bias),
                     wc = double(ec.at(pxs, py) - ec.bias);
        float start[6];
        for (int k = 0; k < nPlanes; ++k) start[k] = float(planes[k].at(wa, wb, wc) * inv);
        uint8_t* d = &drawing_.rgba[(size_t(y) * W + size_t(lo)) * 4];
        const int n = int(hi - lo + 1);
        if (flat)
            spans::oneColour(d, n, start, step, tex, runs, a.color, opaque_);
        else
            spans::gradient(d, n, start, step, tex);
    }
}

void SoftRenderBackend::end() {
    if (clearPending_) clear();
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
    Image out;
    if (RenderBackend* own = director.captureBackend()) {
        director.render(*own);
        if (own->readPixels(out)) return out;
    }
    const Size px = director.frameSize();
    SoftRenderBackend backend(int(std::lround(px.width)), int(std::lround(px.height)));
    director.render(backend);
    backend.readPixels(out);
    return out;
}

}  // namespace eng
