#pragma once
// GridLayoutGroup: places its active children (those with a RectTransform) in a grid of equal
// cells inside its rect, from the start corner, filling rows (startAxis Horizontal) or columns
// first. The number of columns fits the width (Flexible) or is fixed (FixedColumnCount, or
// FixedRowCount for rows). It sets the children's anchors to its top-left corner, their size to
// the cell size and their anchored positions; with fitHeight it also sets its own height to the
// rows it needs (a scroll list's content).

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec4.h"
#include "platform/ui/pointer_target.h"

namespace platform {

CC_ENUM(GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight)
CC_ENUM(GridAxis, Horizontal, Vertical)
CC_ENUM(GridConstraint, Flexible, FixedColumnCount, FixedRowCount)

class GridLayoutGroup : public Component, public LayoutController {
public:
    static void describe(TypeBuilder<GridLayoutGroup>& t);

    Vec4 padding{0, 0, 0, 0};  // left, right, top, bottom
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    bool fitHeight = false;

    void arrange();
    // Of the last arrangement.
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    void applyLayout(int phase) override {
        if (phase == 0) arrange();
    }

private:
    int columns_ = 0;
    int rows_ = 0;
};

}  // namespace platform
