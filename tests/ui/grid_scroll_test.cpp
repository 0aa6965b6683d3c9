// Grid layout positions and the scroll view: dragging, clamping, and buttons inside a list.

#include "platform/ui/grid_layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "ui_test_support.h"

namespace {

using platform::GridCorner;
using platform::Rect;
using platform::Vec2;
using uitest::near;

class GridTest : public uitest::UiTest {
protected:
    // A 400x300 grid at the screen's top-left corner, with `n` cells.
    platform::GridLayoutGroup* grid(int n) {
        platform::GameObject* g = element("Grid", &canvas()->gameObject(), {0, 1}, {0, 1}, {400, 300}, {0, 0}, {0, 1});
        auto* layout = g->addComponent<platform::GridLayoutGroup>();
        layout->cellSize = {100, 50};
        layout->spacing = {10, 20};
        layout->padding = {5, 5, 10, 10};
        for (int k = 0; k < n; ++k) cells.push_back(element("Cell" + std::to_string(k), g, {0.5f, 0.5f}, {0.5f, 0.5f}, {7, 7}));
        return layout;
    }
    Rect cell(int k) const { return cells[static_cast<size_t>(k)]->getComponent<platform::RectTransform>()->screenRect(); }
    std::vector<platform::GameObject*> cells;
};

TEST_F(GridTest, CellsFillRowsFromTheStartCorner) {
    platform::GridLayoutGroup* g = grid(5);
    // Three columns fit in 390 units; rows are 70 apart.
    struct Case {
        GridCorner corner;
        float x0, dx, y0, dy;  // screen position of cell (0, 0) and the step to the next column and row
    };
    const Case cases[] = {
        {GridCorner::UpperLeft, 5, 110, 10, 70},
        {GridCorner::UpperRight, 295, -110, 10, 70},
        {GridCorner::LowerLeft, 5, 110, 240, -70},
        {GridCorner::LowerRight, 295, -110, 240, -70},
    };
    cells[3]->getComponent<platform::RectTransform>()->pivot = {0, 1};  // pivots do not move cells
    for (const Case& c : cases) {
        g->startCorner = c.corner;
        frame();
        EXPECT_EQ(g->columns(), 3);
        EXPECT_EQ(g->rows(), 2);
        for (int k = 0; k < 5; ++k)
            EXPECT_TRUE(near(cell(k), {c.x0 + c.dx * (k % 3), c.y0 + c.dy * (k / 3), 100, 50}))
                << "corner " << static_cast<int>(c.corner) << " cell " << k;
    }
}

TEST_F(GridTest, InactiveChildrenLeaveNoGap) {
    grid(4);
    cells[1]->setActive(false);
    frame();
    EXPECT_TRUE(near(cell(0), {5, 10, 100, 50}));
    EXPECT_TRUE(near(cell(2), {115, 10, 100, 50}));
    EXPECT_TRUE(near(cell(3), {225, 10, 100, 50}));
}

TEST_F(GridTest, FixedCountsAndTheVerticalStartAxis) {
    platform::GridLayoutGroup* g = grid(5);
    g->constraint = platform::GridConstraint::FixedColumnCount;
    g->constraintCount = 2;
    frame();
    EXPECT_EQ(g->rows(), 3);
    EXPECT_TRUE(near(cell(4), {5, 150, 100, 50}));

    g->constraint = platform::GridConstraint::FixedRowCount;
    g->startAxis = platform::GridAxis::Vertical;
    frame();
    EXPECT_EQ(g->columns(), 3);
    // Down the first column, then the next.
    EXPECT_TRUE(near(cell(1), {5, 80, 100, 50}));
    EXPECT_TRUE(near(cell(2), {115, 10, 100, 50}));
}

TEST_F(GridTest, FitHeightSizesTheGridToItsRows) {
    platform::GridLayoutGroup* g = grid(5);
    g->constraint = platform::GridConstraint::FixedColumnCount;
    g->constraintCount = 2;
    g->fitHeight = true;
    frame();
    EXPECT_TRUE(near(g->gameObject().getComponent<platform::RectTransform>()->screenRect(), {0, 0, 400, 210}));
}

class ScrollTest : public uitest::UiTest {
protected:
    // A 400x300 view at the centre (760..1160 x 390..690) over `rows` rows of 100 units.
    platform::ScrollRect* list(int rows) {
        platform::Image* view = image("List", &canvas()->gameObject(), {400, 300});
        view->gameObject().addComponent<platform::RectMask>();
        auto* scroll = view->gameObject().addComponent<platform::ScrollRect>();
        platform::GameObject* content = element("Content", &view->gameObject(), {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
        auto* g = content->addComponent<platform::GridLayoutGroup>();
        g->cellSize = {400, 100};
        g->constraint = platform::GridConstraint::FixedColumnCount;
        g->constraintCount = 1;
        g->fitHeight = true;
        for (int k = 0; k < rows; ++k) {
            platform::Button* b = button("Row" + std::to_string(k), content, {10, 10});
            b->onClick.addListener([this, k](const platform::Value&) { clicked.push_back(k); });
        }
        scroll->content = content->getComponent<platform::RectTransform>();
        frame();
        return scroll;
    }
    float offset(platform::ScrollRect* s) const { return s->content->anchoredPosition().y; }
    void drag(Vec2 from, Vec2 to) {
        press(1, from);
        moveTo(1, (from + to) * 0.5f);
        moveTo(1, to);
        release(1, to);
    }
    std::vector<int> clicked;
};

TEST_F(ScrollTest, DraggingMovesTheContentWithThePointerWithinItsLimits) {
    platform::ScrollRect* s = list(10);  // 1000 units of content, 700 to scroll
    EXPECT_EQ(offset(s), 0);
    EXPECT_EQ(s->verticalNormalizedPosition(), 1);
    drag({960, 600}, {960, 400});
    EXPECT_NEAR(offset(s), 200, 1e-3);
    EXPECT_NEAR(s->verticalNormalizedPosition(), 1 - 200.0f / 700, 1e-4);
    drag({960, 680}, {960, -500});
    EXPECT_NEAR(offset(s), 700, 1e-3) << "clamped at the bottom";
    EXPECT_NEAR(s->verticalNormalizedPosition(), 0, 1e-4);
    drag({960, 400}, {1200, 1500});
    EXPECT_NEAR(offset(s), 0, 1e-3) << "clamped at the top";
    EXPECT_EQ(s->content->anchoredPosition().x, 0) << "not scrolling sideways";
    s->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(offset(s), 350, 1e-3);
    EXPECT_TRUE(clicked.empty()) << "drags are no clicks";
}

TEST_F(ScrollTest, ContentShorterThanTheViewStaysAtTheTop) {
    platform::ScrollRect* s = list(2);
    drag({960, 500}, {960, 420});
    EXPECT_NEAR(offset(s), 0, 1e-3);
    s->content->setAnchoredPosition({0, -50});
    frame();
    EXPECT_NEAR(offset(s), 0, 1e-3);
}

TEST_F(ScrollTest, ATapOnARowClicksItAndADragFromItScrolls) {
    platform::ScrollRect* s = list(10);
    tap(1, {960, 450});  // row 0 spans 390..490
    EXPECT_EQ(clicked, std::vector<int>{0});
    // Down on row 1, then a little wobble (under the drag threshold) and up: still a click.
    press(1, {960, 520});
    moveTo(1, {964, 515});
    release(1, {964, 515});
    EXPECT_EQ(clicked, (std::vector<int>{0, 1}));
    // Down on row 1 and dragged: the list scrolls, row 1 stops looking pressed, no click.
    auto* row1 = world->find("/Canvas/List/Content/Row1")->getComponent<platform::Button>();
    press(1, {960, 520});
    EXPECT_TRUE(row1->isPressed());
    moveTo(1, {960, 420});
    EXPECT_FALSE(row1->isPressed());
    EXPECT_EQ(ui->dragTarget(1), s);
    release(1, {960, 420});
    EXPECT_NEAR(offset(s), 100, 1e-3);
    EXPECT_EQ(clicked, (std::vector<int>{0, 1}));
    // Rows scrolled out of the view are clipped away: the point above the view is no row.
    EXPECT_EQ(ui->hitTest({960, 380}), nullptr);
}

}  // namespace
