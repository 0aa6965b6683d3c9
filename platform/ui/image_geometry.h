#pragma once
// The geometry of images in local space: plain, sliced (nine cells, the borders unscaled) and
// filled (horizontal, vertical, radial 360°). Triangle lists; texture coordinates follow the
// texture's convention (v down) while local y goes up.

#include <vector>

#include "platform/core/enum_names.h"
#include "platform/core/vec4.h"
#include "platform/ui/rect.h"

namespace platform {

CC_ENUM(FillMethod, Horizontal, Vertical, Radial360)

// fillOrigin values for each method.
enum class OriginHorizontal { Left, Right };
enum class OriginVertical { Bottom, Top };
enum class Origin360 { Bottom, Right, Top, Left };

struct LocalVertex {
    Vec2 position;
    Vec2 uv;
};

// The texture coordinate of a local point of `rect` showing `uv` (u0, v0, u1, v1).
Vec2 uvAt(const Rect& rect, const Vec4& uv, Vec2 point);

void addQuad(const Rect& rect, const Vec4& uv, std::vector<LocalVertex>& out);
// `border` (left, bottom, right, top) in local units; `uvBorder` the same borders as fractions
// of the sprite's width and height. Borders wider than the rect shrink in proportion.
void addSliced(const Rect& rect, const Vec4& uv, const Vec4& border, const Vec4& uvBorder, bool fillCenter,
               std::vector<LocalVertex>& out);
// `amount` is clamped to 0..1; nothing is added at 0. Radial fills sweep around the centre
// from the origin's side, clockwise or not, measured in the rect's normalized square: an eighth
// of the sweep reaches a corner whatever the rect's proportions.
void addFilled(const Rect& rect, const Vec4& uv, FillMethod method, int origin, float amount, bool clockwise,
               std::vector<LocalVertex>& out);

}  // namespace platform
