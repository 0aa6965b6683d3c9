/*
 * Computes a grid's column and row counts from its constraint, then writes anchors, size and
 * position into each active child that has a RectTransform. The work happens in arrange, which
 * applyLayout runs in phase 0 only. It needs a valid layout of its own object, and with fitHeight
 * it resizes that object before placing cells, since the cells are placed against the final rect.
 * The counts are kept for callers to read afterwards.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void GridLayoutGroup::arrange() {
    std::vector<RectTransform*> cells;
    // Child order decides cell order. Inactive children are skipped and leave no gap.
    for (Transform* t : transform().children())
        if (t->gameObject().activeSelf())
            if (RectTransform* rt = t->gameObject().getComponent<RectTransform>()) cells.push_back(rt);
    const int n = static_cast<int>(cells.size());
    ElementLayout l = layoutOf(gameObject());
    // Off an enabled canvas there is no rect to measure, so the children and the stored counts
    // stay as the last arrangement left them.
    if (!l.valid()) return;

    const float left = padding.x, right = padding.y, top = padding.z, bottom = padding.w;
    const Vec2 step = cellSize + spacing;
    // k cells take k * cell + (k - 1) * gap, so k is at most (room + gap) / (cell + gap). Room 320
    // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small term keeps a quotient that
    // rounding left just under a whole number from losing a cell, and the result is at least 1
    // however small the room.
    auto fitting = [](float room, float cell, float gap) {
        return std::max(1, static_cast<int>(std::floor((room + gap) / (cell + gap) + 1e-4f)));
    };
    int cols = 1, rows = 1;
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            cols = std::max(1, constraintCount);
            // Integer division rounded up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows. An
            // empty grid still counts one row.
            rows = std::max(1, (n + cols - 1) / cols);
            break;
        case GridConstraint::FixedRowCount:
            rows = std::max(1, constraintCount);
            cols = std::max(1, (n + rows - 1) / rows);
            break;
        case GridConstraint::Flexible:
            if (startAxis == GridAxis::Horizontal) {
                // A step of zero or less would make the division in fitting meaningless, so all
                // cells then go in one row.
                cols = step.x > 0 ? fitting(l.rect.width - left - right, cellSize.x, spacing.x) : std::max(1, n);
                rows = std::max(1, (n + cols - 1) / cols);
            } else {
                rows = step.y > 0 ? fitting(l.rect.height - top - bottom, cellSize.y, spacing.y) : std::max(1, n);
                cols = std::max(1, (n + rows - 1) / rows);
            }
            break;
    }
    columns_ = cols;
    rows_ = rows;

    if (fitHeight) {
        if (RectTransform* own = gameObject().getComponent<RectTransform>()) {
            const int used = std::max(1, (n + cols - 1) / cols);
            own->setSize({l.rect.width, top + bottom + used * cellSize.y + (used - 1) * spacing.y});
            // The resize makes the earlier layout stale; lower start corners measure from
            // l.rect.height below.
            l = layoutOf(gameObject());
        }
    }

    const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // The start axis runs fastest: with Horizontal and 3 columns, cell 5 lands in column 2,
        // row 1.
        const int col = startAxis == GridAxis::Horizontal ? i % cols : i / rows;
        const int row = startAxis == GridAxis::Horizontal ? i / cols : i % rows;
        // Distances from the rect's left and top edges to the cell's left and top.
        const float x = fromRight ? l.rect.width - right - col * step.x - cellSize.x : left + col * step.x;
        const float y = fromBottom ? l.rect.height - bottom - row * step.y - cellSize.y : top + row * step.y;
        RectTransform* cell = cells[static_cast<size_t>(i)];
        // With both anchors on one point the anchored span is zero, so sizeDelta alone is the
        // cell's size.
        cell->anchorMin = cell->anchorMax = {0, 1};
        cell->sizeDelta = cellSize;
        // The anchored position locates the pivot, and y goes up while the distances go down. A
        // 100 by 100 cell with a centred pivot at x = 110, y = 0 gets (160, -50).
        cell->setAnchoredPosition({x + cell->pivot.x * cellSize.x, -(y + (1 - cell->pivot.y) * cellSize.y)});
    }
}

void GridLayoutGroup::describe(TypeBuilder<GridLayoutGroup>& t) {
    t.field("padding", &GridLayoutGroup::padding)
        .field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("startCorner", &GridLayoutGroup::startCorner)
        .field("startAxis", &GridLayoutGroup::startAxis)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount)
        .field("fitHeight", &GridLayoutGroup::fitHeight);
}

}  // namespace platform
