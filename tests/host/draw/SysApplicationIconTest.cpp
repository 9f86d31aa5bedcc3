/*
 * Checks how a bundle's icon is found, using a temporary folder with a description file and a
 * picture. The icon entry may be a name to look up or an image itself, and a lookup that finds
 * nothing must give null.
 */
#include "support/TemporaryFolder.h"

#include "ludora/host/base/SysBundle.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/SysApplicationIcon.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace ludora::test;

namespace {

// Filled to its edges, so transparent corners in an icon made from it can only come from rounding.
Ref<SysImage> opaqueSquare(double side, double scale = 1) {
    auto context = DwContext::createBitmap({side, side}, scale);
    context->setFillColor(DwColor::rgba(0.2, 0.5, 0.9));
    context->fillRect({0, 0, side, side});
    return SysImage::imageWithDwImage(context->makeImage());
}

} // namespace

TEST(SysApplicationIcon, TheBundleNamesItsIconOrGivesIt) {
    TemporaryFolder folder;
    folder.write("Info.json", R"({"identifier": "org.example.icons", "icon": "Icon"})");
    folder.write("Icon.png", opaqueSquare(57)->pngData());
    auto bundle = make<SysBundle>(folder.path());
    Ref<SysImage> named = SysApplicationIconForBundle(bundle);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->size(), DwSize(57, 57));
    EXPECT_LT(named->dwImage()->pixelAt(0, 0).alpha, 0.1) << "its corners are rounded";
    EXPECT_GT(named->dwImage()->pixelAt(28, 28).alpha, 0.9);

    // The side of 30 differs from the file's 57, so the size shows which picture was used.
    bundle->setInfoDictionaryValue(SysBundleIconKey, SysValue(opaqueSquare(30)));
    Ref<SysImage> given = SysApplicationIconForBundle(bundle);
    ASSERT_TRUE(given);
    EXPECT_EQ(given->size(), DwSize(30, 30));

    // Three ways to find nothing: a name without a file, a folder that doesn't exist and no
    // bundle.
    bundle->setInfoDictionaryValue(SysBundleIconKey, "Missing");
    EXPECT_FALSE(SysApplicationIconForBundle(bundle));
    EXPECT_FALSE(SysApplicationIconForBundle(make<SysBundle>(folder.path() / "none")));
    EXPECT_FALSE(SysApplicationIconForBundle(nullptr));
}
