/*
 * Checks look-up by face name, point sizes, the signs of the metrics, equality, and the empty
 * result for an unknown name.
 */
#include "ludora/host/text/SysFont.h"

#include <gtest/gtest.h>

using namespace ludora;

TEST(SysFont, NamedFacesSizesAndUnknownNames) {
    auto georgia = SysFont::fontWithNameSize("Georgia-Bold", 17);
    ASSERT_TRUE(georgia);
    EXPECT_EQ(georgia->fontName(), "Georgia-Bold");
    EXPECT_EQ(georgia->pointSize(), 17);
    EXPECT_GT(georgia->ascender(), 0);
    EXPECT_LT(georgia->descender(), 0);
    auto larger = georgia->fontWithSize(34);
    // Going from 17 to 34 doubles the size, so the ascender doubles too, give or take half a unit.
    EXPECT_NEAR(larger->ascender(), 2 * georgia->ascender(), 0.5);
    EXPECT_EQ(larger->tyFont()->pointSize(), 34) << "the text-layout font has the same size";
    EXPECT_TRUE(georgia->isEqual(*SysFont::fontWithNameSize("Georgia-Bold", 17)));
    EXPECT_FALSE(georgia->isEqual(*larger));
    EXPECT_FALSE(SysFont::fontWithNameSize("NoSuchFace-Regular", 12));
    EXPECT_TRUE(SysFont::boldSystemFontOfSize(13.5));
}
