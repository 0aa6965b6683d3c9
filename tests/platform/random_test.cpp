/*
 * Checks that equal seeds replay equal sequences and that integer and float ranges keep to their
 * bounds.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/random.h"

namespace {

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    platform::Random a(42), b(42), c(43);
    bool differs = false;
    for (int k = 0; k < 100; ++k) {
        const int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        // One difference in 100 draws is enough, because separate seeds may still agree on single
        // values.
        differs = differs || x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, RangesStayInsideTheirBoundsAndReachEveryValue) {
    platform::Random r(7);
    std::set<int> seen;
    for (int k = 0; k < 2000; ++k) {
        const int v = r.range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5) << "the upper bound is excluded";
        seen.insert(v);
        const float f = r.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // With 2000 draws over five values, a missing one points to a range fault, not bad luck.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.range(3, 3), 3) << "an empty range gives its start";
    EXPECT_EQ(r.range(-5, -4), -5);
}

}  // namespace
