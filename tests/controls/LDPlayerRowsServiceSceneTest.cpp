// Rows of players through the library, the device's daemon and the service, all real: three players set
// their photos on devices of their own; a fourth device lists them in a table, whose rows show the
// placeholder at once and each player's own photo once the table asks for its expensive content.

#include "players/support/LDServiceScene.h"

#include "ludora/controls/LDPlayerCellContentView.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysTableViewCell.h"
#include "ludora/host/ui/SysTableViewDataSource.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/look/images/LDImageSource.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDLocalPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ludora;
using namespace ludora::test;

namespace {

namespace fs = std::filesystem;

// The name is what the account signs in with. The alias is what the row shows, and it also names
// the file that carries the player's identifier from one device to another.
struct Account {
    const char* name;
    const char* alias;
    DwColor color;
};
// Row numbers are used as indexes into this list, so its order is the order of the rows. The
// colours differ clearly in at least one channel, so a photo in the wrong row is noticed.
const Account accounts[] = {
    {"pia@example.org", "Pia", DwColor::rgba(1, 0, 0)},
    {"ben@example.org", "Ben", DwColor::rgba(0, 0, 1)},
    {"cara@example.org", "Cara", DwColor::rgba(1, 1, 0)},
};

const Account viewer{"dora@example.org", "Dora", DwColor::rgba(0, 1, 0)};

// The device tests have the same code for every account and learn from LUDORA_TEST_ACCOUNT which
// one they are. A name that is not in the list means the viewer.
const Account& thisAccount() {
    for (const Account& account : accounts)
        if (std::string(account.name) == variable("LUDORA_TEST_ACCOUNT"))
            return account;
    return viewer;
}

// A failed ASSERT leaves only this function and not the test that called it. Callers have to look
// at HasFatalFailure before they go on.
void signIn() {
    sceneBecomeGame();
    auto outcome = sceneAuthenticate(thisAccount().name);
    // An empty outcome means success. The description is read only when the check fails, so the
    // empty reference is not followed.
    EXPECT_FALSE(outcome) << outcome->description();
    ASSERT_TRUE(LDLocalPlayer::localPlayer()->isAuthenticated());
}

/// Gives the signed-in player a photo of its colour and leaves the player's identifier.
void setPhoto() {
    auto me = LDLocalPlayer::localPlayer();
    bool done = false;
    auto context = DwContext::createBitmap({64, 64}, 1);
    context->setFillColor(thisAccount().color);
    context->fillRect({0, 0, 64, 64});
    me->setPhotoWithCompletionHandler(SysImage::imageWithDwImage(context->makeImage()),
                                      [&](const Ref<SysError>& error) {
                                          EXPECT_FALSE(error) << error->description();
                                          done = true;
                                      });
    // The completion handler writes to a local variable, so the function has to wait here until it
    // has run.
    ASSERT_TRUE(sceneRunUntil([&] { return done; }));
    // The temporary stream closes at the end of the statement, so the identifier is on disk before
    // the test ends. A missing identifier leaves an empty file, which the listing test turns down.
    std::ofstream(sceneFile(thisAccount().alias)) << me->playerID().value_or("");
}

/// A host cell that holds one player row.
class PlayerRowCell : public SysTableViewCell {
public:
    explicit PlayerRowCell(std::string identifier)
        : SysTableViewCell(SysTableViewCellStyle::defaultStyle, std::move(identifier)) {}
    void didConstruct() override {
        SysTableViewCell::didConstruct();
        // Over the table's ground, as the library's own cells lie.
        setBackgroundView(make<SysView>());
        contents->setFrame(contentView()->bounds());
        contentView()->addSubview(contents);
    }
    // The table hands cells out again for other players. Passing the call on clears the former
    // player's texts and photo before setPlayer is called.
    void prepareForReuse() override { contents->prepareForReuse(); }
    Ref<LDPlayerCellContentView> contents = LDPlayerCellContentView::playerContentView();
};

class PlayerRows : public SysTableViewDataSource {
public:
    std::vector<Ref<LDPlayer>> players;
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t) override {
        return players.size();
    }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& path) override {
        auto cell = std::dynamic_pointer_cast<PlayerRowCell>(table->dequeueReusableCellWithIdentifier("player"));
        // There is no cell to reuse at first, so one is made. New and reused cells both get their
        // player below.
        if (!cell)
            cell = make<PlayerRowCell>("player");
        cell->contents->setPlayer(players[path.row()]);
        return cell;
    }
};

// Gives null when the table has no PlayerRowCell for the row. The listing test asserts on this
// once, before its loops use the result directly.
Ref<LDPlayerCellContentView> rowContents(const Ref<SysTableView>& table, std::size_t row) {
    auto cell = std::dynamic_pointer_cast<PlayerRowCell>(table->cellForRowAtIndexPath({0, row}));
    return cell ? cell->contents : nullptr;
}

bool looksLike(const Ref<SysImage>& photo, DwColor color) {
    const Ref<DwImage>& pixels = photo->dwImage();
    DwColor centre = pixels->pixelAt(pixels->pixelWidth() / 2, pixels->pixelHeight() / 2);
    // Scaling and encoding may shift a colour a little, so each channel may be off by just under
    // 0.2. For red that means a red channel above 0.8 with green and blue below 0.2.
    auto near = [](double a, double b) {
        return a > b - 0.2 && a < b + 0.2;
    };
    return near(centre.red, color.red) && near(centre.green, color.green) && near(centre.blue, color.blue);
}

// GoogleTest leaves DISABLED_ tests out of an ordinary run. They need an account and a running
// service, so the scene test at the end starts them by name.
TEST(LDPlayerRowsDevice, DISABLED_SetsAPhoto) {
    signIn();
    if (!HasFatalFailure())
        setPhoto();
}

TEST(LDPlayerRowsDevice, DISABLED_ListsThePlayers) {
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::string> identifiers;
    for (const Account& account : accounts) {
        std::ifstream in(sceneFile(account.alias));
        identifiers.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that can't be opened reads as empty, so this also catches a device that never
        // wrote its identifier.
        ASSERT_FALSE(identifiers.back().empty()) << account.alias;
    }
    auto rows = std::make_shared<PlayerRows>();
    bool loaded = false;
    LDPlayer::loadPlayersForIdentifiersWithCompletionHandler(
        identifiers, [&](const auto& players, const Ref<SysError>& error) {
            EXPECT_FALSE(error);
            // On an error the list becomes empty, and the count checked below then fails instead
            // of a missing value being read.
            rows->players = players.value_or(std::vector<Ref<LDPlayer>>{});
            loaded = true;
        });
    ASSERT_TRUE(sceneRunUntil([&] { return loaded; }));
    ASSERT_EQ(rows->players.size(), 3u);

    SysUIDriver driver;
    // At a row height of 64 the table has room for 480 / 64 = 7.5 rows. All three are on screen
    // and have cells to look at.
    auto table = make<SysTableView>(DwRect{0, 0, 320, 480});
    table->setRowHeight(64);
    table->setBackgroundColor(SysColor::colorWithPatternImage(LDUITheme::sharedTheme()->backgroundImage()));
    table->setDataSource(rows);
    driver.window()->addSubview(table);
    // The table has to be rendered once before it is asked for its cells.
    driver.render();

    Ref<LDImageSource> photos =
        LDPlayerCellContentView::imageSourceForPhotoSize(LDPlayerCellContentView::photoSizeList);
    // This loop has to come before any refresh, while no row has been told to load its photo.
    for (std::size_t row = 0; row < 3; row++) {
        auto contents = rowContents(table, row);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->image(), photos->defaultImage()) << "a placeholder at once, row " << row;
        ASSERT_TRUE(contents->lineAtIndex(1)->attributedText());
        EXPECT_NE(contents->lineAtIndex(1)->attributedText()->string().find(accounts[row].alias), std::string::npos);
    }
    driver.savePNG(fs::path(LUDORA_BUILD_BINARY_DIR) / "player-rows-placeholders.png");

    // What the table controller does once the rows are on screen.
    for (std::size_t row = 0; row < 3; row++)
        rowContents(table, row)->refreshExpensiveContent();
    // The wait ends only when no row shows the placeholder any more. The colours are compared
    // afterwards, so a wrong photo fails as a wrong colour and not as a timeout.
    ASSERT_TRUE(sceneRunUntil([&] {
        for (std::size_t row = 0; row < 3; row++)
            if (rowContents(table, row)->image() == photos->defaultImage())
                return false;
        return true;
    }));
    for (std::size_t row = 0; row < 3; row++)
        EXPECT_TRUE(looksLike(rowContents(table, row)->image(), accounts[row].color)) << "row " << row;
    driver.savePNG(fs::path(LUDORA_BUILD_BINARY_DIR) / "player-rows.png");
}

TEST(LDPlayerRowsServiceScene, RowsShowPlaceholdersAtOnceThenEachPlayersPhoto) {
    SceneFolder scene;
    ASSERT_EQ(scene.loadGame(R"({"bundle-id": "org.example.tiles", "name": "Tiles"})"), 0);
    std::vector<Account> everyone(std::begin(accounts), std::end(accounts));
    // The viewer goes last, so devices.back() is the device that lists the others, and the first
    // three entries match the accounts by index.
    everyone.push_back(viewer);
    for (const Account& account : everyone)
        ASSERT_EQ(scene.addAccount(account.name, account.alias), 0);
    scene.startService();
    std::vector<std::vector<std::string>> devices;
    for (const Account& account : everyone)
        devices.push_back(scene.environment(account.alias, account.name, {}));
    // The photos are set before the listing starts, because the listing needs the identifier files
    // and the photos these runs leave behind.
    for (std::size_t i = 0; i < std::size(accounts); i++)
        runDeviceTest("LDPlayerRowsDevice.DISABLED_SetsAPhoto", devices[i]);
    // After a failed setup the listing could only fail too and hide the first cause, so it is not
    // started.
    if (!HasFailure())
        runDeviceTest("LDPlayerRowsDevice.DISABLED_ListsThePlayers", devices.back());
}

} // namespace
