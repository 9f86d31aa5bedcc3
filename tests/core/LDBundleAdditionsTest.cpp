/*
 * Builds a small game bundle in a temporary folder and checks what the bundle helpers read from
 * it: store metadata lying beside the bundle, the purchase date, the shown name and the invite
 * sound. The tests write files and then ask through a bundle object, and since metadata is kept
 * per object, whether a change is seen depends on asking through a new one. Language and launch
 * snapshot are settings of the whole process, unlike the files, which belong to a single test.
 */
#include "ludora/core/LDBundleAdditions.h"

#include "core/LDTextFixture.h"
#include "ludora/core/LDMelodexMetadata.h"
#include "ludora/host/base/SysApplication.h"
#include "support/TemporaryFolder.h"

namespace ludora {
namespace {

class LDBundleAdditionsTest : public test::EnglishTexts {
protected:
    // The base class goes first, and the paths and files are laid on top of it. The German table
    // translates the display name, while the English one is empty, so in English the name comes
    // out as it stands in the information dictionary.
    void SetUp() override {
        test::EnglishTexts::SetUp();
        gamePath = folder.path() / "Game";
        folder.write("Game/Info.json", R"({"version": "42", "name": "Bricks", "displayName": "Brick Breaker"})");
        folder.write("Game/de.lproj/InfoPlist.strings.json", R"({"Brick Breaker": "Ziegelbrecher"})");
        folder.write("Game/en.lproj/InfoPlist.strings.json", "{}");
    }
    void TearDown() override {
        // Reset here as well as in the test that sets it, so that a test which ends early does not
        // leave the flag on for the next one.
        SysApplication::setDrawingLaunchSnapshot(false);
        test::EnglishTexts::TearDown();
    }
    // Gives a new bundle object on every call, with nothing read yet. Tests that need to see kept
    // metadata hold on to one object instead.
    Ref<SysBundle> game() const { return SysBundle::bundleWithPath(gamePath); }

    test::TemporaryFolder folder;
    std::filesystem::path gamePath;
};

TEST_F(LDBundleAdditionsTest, ReadsTheStoreMetadataBesideTheBundleOnce) {
    folder.write("MelodexMetadata.json", R"({"itemName": "Bricks Deluxe", "arenetEnabled": true, "itemId": 123456,
        "externalVersion": 7, "purchaseDate": "2011-03-04T05:06:07Z"})");
    auto bundle = game();
    EXPECT_EQ(_ldItemName(bundle), "Bricks Deluxe");
    EXPECT_TRUE(_ldIsArenetEnabled(bundle));
    EXPECT_FALSE(_ldIsArenetEverEnabled(bundle));
    EXPECT_EQ(_ldTolvID(bundle), 123456);
    EXPECT_EQ(_ldExternalVersion(bundle), 7);
    // Seconds since 1970 in UTC: 15037 days of 86400 seconds make 1299196800, and 05:06:07 adds
    // 18367.
    EXPECT_EQ(_ldPurchaseDate(bundle), SysDate{1299215167.0});

    // Read once per bundle object: a later change is not seen by it.
    folder.write("MelodexMetadata.json", R"({"itemName": "Changed"})");
    EXPECT_EQ(_ldItemName(bundle), "Bricks Deluxe");
    EXPECT_EQ(_ldItemName(game()), "Changed");
    // A bundle named with a closing separator lies in the same folder.
    folder.write("Game/MelodexMetadata.json", R"({"itemName": "Inside"})");
    // The parent of a path that ends in a separator is the folder itself, so a plain step up from
    // "Game/" would stay in Game and find "Inside". The file just written there is what exposes
    // that mistake.
    EXPECT_EQ(_ldItemName(SysBundle::bundleWithPath(gamePath.string() + "/")), "Changed");
}

TEST_F(LDBundleAdditionsTest, ABundleWithoutMetadataAnswersNothing) {
    auto bundle = game();
    EXPECT_TRUE(_ldMelodexMetadata(bundle).empty());
    EXPECT_FALSE(_ldItemName(bundle));
    EXPECT_FALSE(_ldIsArenetEnabled(bundle));
    EXPECT_FALSE(_ldIsArenetEverEnabled(bundle));
    EXPECT_FALSE(_ldPurchaseDate(bundle));
    // An array that breaks off is not valid JSON. The reader answers nothing for it, just as for a
    // missing file, and does not throw.
    folder.write("MelodexMetadata.json", "[1, 2");
    EXPECT_FALSE(_ldMetadataForBundlePath(gamePath));
    EXPECT_TRUE(_ldMelodexMetadata(nullptr).empty());
}

TEST_F(LDBundleAdditionsTest, FindsThePurchaseDateWhereverTheStorePutIt) {
    struct Case {
        SysDictionary metadata;
        std::optional<SysDate> date;
    } cases[] = {
        {{{"purchaseDate", "2011-03-04T05:06:07Z"}}, SysDate{1299215167.0}},
        {{{"downloadInfo", SysDictionary{{"purchaseDate", "2011-03-04T05:06:07Z"}}}}, SysDate{1299215167.0}},
        {{{"purchaseDate", SysDate{5.0}}}, SysDate{5.0}},
        {{{"purchaseDate", "4 March 2011"}}, std::nullopt},
        {{{"purchaseDate", 1299215167}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(_ldPurchaseDate(c.metadata), c.date) << SysDescribe(c.metadata);
}

TEST_F(LDBundleAdditionsTest, NamesTheGameInTheUsersLanguage) {
    EXPECT_EQ(_ldBundleVersion(game()), "42");
    // The display name wins over "Bricks", the plain name in the same dictionary.
    EXPECT_EQ(_ldLocalizedName(game()), "Brick Breaker");
    SysLocale::setPreferredLanguages({"de"});
    EXPECT_EQ(_ldLocalizedName(game()), "Ziegelbrecher");
    SysApplication::setDrawingLaunchSnapshot(true);
    // While the launch snapshot is drawn the name is a single space, which is still a value and so
    // differs from the missing name checked at the end.
    EXPECT_EQ(_ldLocalizedName(game()), " ");
    SysApplication::setDrawingLaunchSnapshot(false);

    // No folder of this name exists. The name is set in memory, which shows the fallback to the
    // plain bundle name when there is no display name.
    auto named = make<SysBundle>(folder.path() / "Bare");
    named->setInfoDictionaryValue(SysBundleNameKey, "Bare Game");
    EXPECT_EQ(_ldLocalizedName(named), "Bare Game");
    EXPECT_FALSE(_ldLocalizedName(make<SysBundle>(folder.path() / "Nameless")));
}

TEST_F(LDBundleAdditionsTest, FindsTheInviteSoundInTheOrderOfItsTypes) {
    EXPECT_FALSE(_ldPathForInviteSound(game()));
    // The file of the later type is written first and is found while it is alone. Once the ogg
    // file exists it wins, so the choice follows the order of types and not the order in which the
    // files appeared.
    folder.write("Game/LDInvite.wav", "x");
    EXPECT_EQ(_ldPathForInviteSound(game()), gamePath / "LDInvite.wav");
    folder.write("Game/LDInvite.ogg", "x");
    EXPECT_EQ(_ldPathForInviteSound(game()), gamePath / "LDInvite.ogg");
    EXPECT_FALSE(_ldPathForInviteSound(nullptr));
}

} // namespace
} // namespace ludora
