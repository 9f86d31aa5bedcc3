// The bundle that the build assembles beside the atlases: the display face and its licence.

#include "ludora/host/text/TyFont.h"
#include "ludora/host/text/TyFontManager.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ludora;

TEST(ArtBundle, DisplayFaceAnswersOnlyWhileItsFileIsRegistered) {
    std::string face = LUDORA_BUILD_BINARY_DIR "/bundle/Vellant.ttf";
    ASSERT_TRUE(std::filesystem::is_regular_file(face));
    EXPECT_TRUE(std::filesystem::is_regular_file(LUDORA_BUILD_BINARY_DIR "/bundle/Vellant.license.txt"));
    EXPECT_FALSE(TyFont::fontWithName("Vellant-Regular", 44));
    ASSERT_TRUE(TyFontManager::registerFontFile(face));
    auto font = TyFont::fontWithName("Vellant-Regular", 44);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->fontName(), "Vellant-Regular");
    EXPECT_EQ(font->familyName(), "Bebas Neue");
    EXPECT_DOUBLE_EQ(font->pointSize(), 44);
    EXPECT_TRUE(TyFontManager::unregisterFontFile(face));
    EXPECT_FALSE(TyFont::fontWithName("Vellant-Regular", 44));
    // A font made while the face was registered keeps it.
    EXPECT_GT(font->ascender(), 0);
}
