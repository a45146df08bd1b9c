// Affine transforms: inverses undo the transform, transformed rectangles give their axis-aligned bounds.
#include "engine/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Applies transforms to points and rectangles and compares the results with hand-computed ones,
// within a tolerance where sines and cosines are involved. This helper turns anticlockwise with y
// up: 90 degrees takes (1, 0) to (0, 1).
eng::Affine rotation(float deg) {
    float r = deg * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0};
}

TEST(Affine, InverseUndoesTheTransform) {
    eng::Affine cases[] = {
        {},
        {2, 0, 0, 3, 10, -20},
        rotation(30) * eng::Affine{1, 0, 0, 1, 5, 7},
        {-1, 0, 0, 1, 320, 0},
        {1, 0.5f, 0.25f, 1, -3, 4},
    };
    for (const eng::Affine& t : cases) {
        eng::Affine inv = t.inverse();
        for (eng::Vec2 p : {eng::Vec2{0, 0}, eng::Vec2{12.5f, -3}, eng::Vec2{-100, 40}}) {
            eng::Vec2 back = inv.apply(t.apply(p));
            EXPECT_NEAR(back.x, p.x, 1e-3);
            EXPECT_NEAR(back.y, p.y, 1e-3);
        }
    }
    // The determinant is 0, so all points collapse onto (5, 5) and cannot be recovered.
    eng::Affine flat{0, 0, 0, 0, 5, 5};
    EXPECT_EQ(flat.inverse().apply({3, 4}),
              (eng::Vec2{3, 4}));  // no inverse: identity, never a division by 0
}

TEST(Affine, RectBoundsAfterTransform) {
    eng::Rect r{{10, 20}, {30, 40}};
    eng::Rect moved = eng::Affine{1, 0, 0, 1, 5, -5}.applyToRect(r);
    EXPECT_EQ(moved, (eng::Rect{{15, 15}, {30, 40}}));
    // Scaling x by -2 swaps the edges: 10 and 40 become -20 and -80. The origin must be the
    // smaller one and the width stay positive.
    eng::Rect flipped = eng::Affine{-2, 0, 0, 1, 0, 0}.applyToRect(r);
    EXPECT_EQ(flipped, (eng::Rect{{-80, 20}, {60, 40}}));
    // A quarter turn takes (x, y) to (-y, x), so y from 20 to 60 becomes x from -60 to -20, and
    // width and height change places.
    eng::Rect turned = rotation(90).applyToRect(r);
    EXPECT_NEAR(turned.minX(), -60, 1e-3);
    EXPECT_NEAR(turned.minY(), 10, 1e-3);
    EXPECT_NEAR(turned.size.width, 40, 1e-3);
    EXPECT_NEAR(turned.size.height, 30, 1e-3);
}

}  // namespace
