#include "editors/rtfedit/rulerarithmetic.h"

#include <gtest/gtest.h>

namespace {

using namespace RulerArithmetic;

TEST(RulerArithmetic, MarkerPositions)
{
    const struct { const char *name; int actual; int expected; } cases[] = {
        {"first indent 0", firstMarkerLeft(0), 2},
        {"left indent 0 under first 0", leftMarkerLeft(0, 0), 2},
        {"first indent 30", firstMarkerLeft(30), 42},
        {"left marker shows first + left", leftMarkerLeft(30, -30), 2},
        {"right indent 0", rightMarkerLeft(500, 0), 500 - 14},
        {"right indent 30", rightMarkerLeft(500, 30), 500 - 6 - 48},
        {"fractions truncate", firstMarkerLeft(1), 1 - 4 + 6},
        {"negative fractions truncate toward zero", firstMarkerLeft(-1), -1 - 4 + 6},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(RulerArithmetic, IndentsFromDroppedMarkers)
{
    const struct { const char *name; int actual; int expected; } cases[] = {
        {"left marker at 60 units under first 30", leftIndentAt(81, 5, 30), 30},
        {"first marker back at its place", firstIndentAt(firstMarkerLeft(30), 5), 30},
        {"first marker at the gutter", firstIndentAt(1, 5), 0},
        {"toward zero left of the gutter", firstIndentAt(-1, 5), -1},
        {"right marker at client width - 14", rightIndentAt(500, 486, 4), 0},
        {"right marker 40 pixels in", rightIndentAt(500, 446, 4), 30},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

} // namespace
