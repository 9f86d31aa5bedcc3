// The friend-request composer over a scripted daemon: how the To field's recipients go out, what
// the service's answers leave behind, the contact picker, and what the game is told.

#include "screens/account/LDSignInAlertsFixture.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/players/requests/LDGetFindFriendsMetadataRequest.h"
#include "ludora/players/requests/LDSendFriendRequestDataRequest.h"

#include "ludora/core/records/LDPlayerEmailInternal.h"
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/contacts/SysContactPerson.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysTextView.h"
#include "ludora/screens/account/LDImportFriendsViewController.h"
#include "ludora/screens/compose/LDComposePlayerRecipient.h"
#include "ludora/screens/compose/LDComposeRecipientView.h"
#include "ludora/screens/compose/LDFriendRequestComposeViewController.h"
#include "ludora/screens/compose/LDRecipientSelectionView.h"
#include "ludora/screens/compose/LDRecipientTextField.h"

#include <filesystem>

namespace ludora {
namespace {

// Records what the composer tells the game. A cancel is counted only when takesCancel is true, so
// finished and cancelled together count the calls that the game accepted as an ending.
struct Game : LDFriendRequestComposeViewControllerDelegate {
    int finished = 0;
    int cancelled = 0;
    // With false, the cancel callback reports that the game did not take the call. The composer is
    // then expected to report finishing instead, which leaves cancelled at 0 and finished at 1.
    bool takesCancel = true;
    void friendRequestComposeViewControllerDidFinish(const Ref<LDFriendRequestComposeViewController>&) override {
        ++finished;
    }
    bool friendRequestComposeViewControllerWasCancelled(const Ref<LDFriendRequestComposeViewController>&) override {
        if (takesCancel)
            ++cancelled;
        return takesCancel;
    }
};

/// A game's screen that turns every way.
struct TurningRoot : SysViewController {
    // PicturesOfTheComposer turns the window to landscape and back while the composer is up. The
    // turn is expected to follow this answer, so it must stay true for both directions.
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return true; }
};

// Builds one entry per code and keeps the order. Position is the only link between a result and a
// name: with bob and cid sent, results({0, 5001}) accepts bob and fails cid.
SysArray results(std::initializer_list<int> codes) {
    SysArray list;
    for (int code : codes)
        list.emplace_back(SysDictionary{{LDErrorCodeKey, SysValue(code)}});
    return list;
}

// Signs in a player, then leaves it to each test to call present(). The helpers screen(), field()
// and those built on them go through composer without a check, so they may be used only between
// present() and a reset of composer.
class LDComposeControllerTest : public LDSignInAlertsFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, since signIn and the driver used below come from it.
        LDSignInAlertsFixture::SetUp();
        signIn(playerRecord("G:1", "ada"));
        // The callback captures this and writes to the counters. TearDown therefore drops the
        // subscription while the fixture still exists.
        _sentNotice = SysNotificationCenter::defaultCenter().addObserver(
            LDSentFriendRequestNotificationName, nullptr, [this](const SysNotification& notice) {
                ++notices;
                auto found = notice.userInfo.find(LDSentFriendRequestPlayerListKey);
                // A notice without the list, or with something other than an array under the key,
                // leaves 0 here. A test that expects 0 players must also check notices, or it
                // would pass with no notice sent.
                noticedPlayers =
                    found != notice.userInfo.end() && found->second.array() ? found->second.array()->size() : 0;
            });
    }
    void TearDown() override {
        // The restriction test writes this file, and a leftover would restrict adding friends in
        // the tests after it. Removing a file that does not exist is no error, so the other tests
        // need no special case.
        std::filesystem::remove(SysDeviceFolder() / "device.json");
        _sentNotice = {};
        // Both screens are released before the base teardown, so that the fixture holds no screen
        // while the parts beneath them are taken down.
        composer.reset();
        root.reset();
        LDSignInAlertsFixture::TearDown();
    }

    /// Presents a composer over a root screen and lets its loads answer.
    void present(std::optional<std::string> message = std::nullopt, bool animated = false) {
        // Delegate and message are set before the presentation because the message is put into the
        // text view on the first appearance. Each call makes a new composer and a new root, while
        // game and its counts carry over.
        composer = make<LDFriendRequestComposeViewController>();
        composer->setComposeViewDelegate(game);
        if (message)
            composer->setMessage(message);
        root = make<TurningRoot>();
        driver->window()->setRootViewController(root);
        root->presentViewControllerAnimatedCompletion(composer, animated, nullptr);
        settle();
    }
    // The queue runs between two advances: work queued during the first can start further timed
    // steps, and the second advance carries those out.
    void settle() {
        driver->advance(1);
        driver->runMainQueue();
        driver->advance(1);
    }
    Ref<LDComposeController> screen() const { return composer->composeController(); }
    Ref<LDComposeRecipientView> field() const { return screen()->recipientSelectionView()->toField(); }
    // Leaves the text unfinished in the field; addTyped is the variant that turns it into a
    // recipient. The ASSERT ends only this helper, so a calling test goes on after a failure here.
    void typeIntoField(const std::string& text) {
        screen()->makeRecipientEntryViewActive();
        ASSERT_TRUE(field()->textField()->becomeFirstResponder());
        // Sends one byte at a time, as separate key presses. The text must be plain ASCII, since a
        // multi-byte UTF-8 character would be split.
        for (char c : text)
            driver->type(std::string(1, c));
    }
    // Calls the selection view's handler directly, as the field would when an entry is complete.
    // Several names can be added by calling this repeatedly.
    void addTyped(const std::string& text) {
        typeIntoField(text);
        screen()->recipientSelectionView()->composeRecipientViewDidFinishEnteringRecipient(field());
    }
    // Keeps the field's order, so comparing against a vector checks both who is left and in which
    // sequence.
    std::vector<std::string> fieldAddresses() const {
        std::vector<std::string> addresses;
        for (const auto& recipient : field()->recipients())
            addresses.push_back(recipient->address());
        return addresses;
    }
    /// Presses Send and lets the answer come.
    void pressSend() {
        // The sum is compared with its earlier value, not with zero, because counts may remain
        // from a previous composer. An alert that is already up would end the wait at once, so
        // Send must be pressed with none showing.
        int heard = game->finished + game->cancelled;
        screen()->navigationItem()->rightBarButtonItem()->sendAction();
        // The daemon's answer comes over other threads: wait for what it leads to, an alert or a word to
        // the game, before the screen's own steps settle.
        SysMainQueue::runUntil([&] { return topAlert() || game->finished + game->cancelled != heard; },
                               std::chrono::seconds(10));
        // The alert or callback can arrive in the middle of a dismissal; settling afterwards lets
        // checks on the presented screen see the final state.
        settle();
    }
    // Gives the body of the newest request. If none was sent, the empty dictionary makes
    // textsUnder return an empty list, and the comparison fails without reading past the end.
    SysDictionary lastRequest() const {
        auto sent = requestsFor("ld-request-friends");
        return sent.empty() ? SysDictionary{} : bodyOf(sent.back());
    }
    // A missing key, a value that is no array and an empty array all give an empty list, and items
    // that are not strings are skipped. An expected empty list therefore does not show that the
    // key was sent.
    static std::vector<std::string> textsUnder(const SysDictionary& body, const char* key) {
        std::vector<std::string> texts;
        auto found = body.find(key);
        if (found != body.end() && found->second.array())
            for (const auto& item : *found->second.array())
                if (item.string())
                    texts.push_back(*item.string());
        return texts;
    }
    // An empty string means either no alert or an alert without a message, so only a non-empty
    // expectation shows that an alert is up.
    std::string alertMessage() const {
        auto alert = topAlert();
        return alert && alert->message() ? *alert->message() : std::string();
    }

    std::shared_ptr<Game> game = std::make_shared<Game>();
    Ref<LDFriendRequestComposeViewController> composer;
    Ref<SysViewController> root;
    int notices = 0;
    std::size_t noticedPlayers = 0;

private:
    SysSubscription _sentNotice;
};

TEST_F(LDComposeControllerTest, TypedTextGoesOutAsANicknameOrAnAddressAndSuccessClosesOnce) {
    answer("ld-request-friends", resultAnswer(SysDictionary{{LDFriendRequestAliasResults, results({0})},
                                                            {LDFriendRequestEmailAddressResults, results({0})}}));
    present("Fancy a game?");
    EXPECT_EQ(screen()->messageEntryView()->text(), "Fancy a game?");
    addTyped("bob");
    // The second one is still being typed when Send is pressed: it goes out too.
    typeIntoField("cid@example.org");
    pressSend();
    SysDictionary body = lastRequest();
    EXPECT_EQ(textsUnder(body, LDFriendRequestAliases), std::vector<std::string>{"bob"});
    EXPECT_EQ(textsUnder(body, LDFriendRequestEmailAddresses), std::vector<std::string>{"cid@example.org"});
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(noticedPlayers, 0u) << "nicknames and addresses are no players";
    EXPECT_EQ(game->finished, 1);
    EXPECT_EQ(game->cancelled, 0);
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(LDComposeControllerTest, AComposerThatOnlyItsPresenterHoldsFinishesEveryStep) {
    answer("ld-request-friends", resultAnswer(SysDictionary{{LDFriendRequestAliasResults, results({0})}}));
    present();
    addTyped("bob");
    // The button is fetched while composer is still set, because screen() reads it. For the same
    // reason the test cannot use pressSend() and repeats its wait below.
    Ref<SysBarButtonItem> send = screen()->navigationItem()->rightBarButtonItem();
    WeakRef<LDFriendRequestComposeViewController> weak = composer;
    composer.reset(); // the dismissal lets go of the last hold on it
    send->sendAction();
    SysMainQueue::runUntil([&] { return game->finished > 0; }, std::chrono::seconds(10));
    settle();
    EXPECT_EQ(game->finished, 1);
    EXPECT_EQ(notices, 1);
    // The button and the root are still held at this point, so this also shows that neither of
    // them, nor a finished callback, keeps the composer alive.
    EXPECT_TRUE(weak.expired());
}

TEST_F(LDComposeControllerTest, FailedRecipientsStayWithTheAlertThatCountsThem) {
    // Codes pair with typed by position, and left lists the names whose code is not 0. A single
    // failure uses the singular text even when others went through: {0, 5001} leaves only cid.
    // With several failures the text depends on whether anyone was accepted: three of three gives
    // NAMES, two of three gives REMAINING_NAMES. An empty message marks the case that succeeds.
    struct Case {
        std::vector<std::string> typed;
        std::initializer_list<int> codes;
        std::string message;
        std::vector<std::string> left;
    };
    // The last answer has one more result than names were sent: it names nobody.
    const Case cases[] = {
        {{"bob", "cid"}, {0, 5001}, "PLEASE_VERIFY_NAME_TRY_AGAIN", {"cid"}},
        {{"bob", "cid", "dan"}, {5001, 5001, 5001}, "PLEASE_VERIFY_NAMES_TRY_AGAIN", {"bob", "cid", "dan"}},
        {{"bob", "cid", "dan"}, {0, 5001, 5001}, "PLEASE_VERIFY_REMAINING_NAMES_TRY_AGAIN", {"cid", "dan"}},
        {{"bob"}, {0, 5001}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        answer("ld-request-friends", resultAnswer(SysDictionary{{LDFriendRequestAliasResults, results(c.codes)}}));
        // The fixture is shared by all rows, so the counts are cleared before each; otherwise a
        // finish or notice from one row would show up in the next.
        game->finished = 0;
        notices = 0;
        present();
        for (const auto& name : c.typed)
            addTyped(name);
        pressSend();
        // In the last row bob has code 0 and the 5001 has no name to belong to, so nobody failed.
        // The composer closes by itself, and there is no alert or screen to clear away.
        if (c.message.empty()) {
            EXPECT_EQ(game->finished, 1);
            continue;
        }
        EXPECT_EQ(fieldAddresses(), c.left);
        EXPECT_EQ(alertMessage(), LDLocalizedString(c.message));
        // Holds for a partial success too: in the first row bob was accepted, yet no notice goes
        // out while cid is still in the field.
        EXPECT_EQ(notices, 0);
        EXPECT_EQ(game->finished, 0);
        EXPECT_TRUE(screen()->navigationItem()->rightBarButtonItem()->isEnabled()) << "Send is back";
        // The alert has to go before the next row, because pressSend() stops waiting as soon as
        // any alert is up. The composer is then dismissed by hand, since a failed send leaves it
        // open.
        driver->pressAlertButton(0);
        settle();
        composer->dismissViewControllerAnimatedCompletion(false, nullptr);
        settle();
    }
}

TEST_F(LDComposeControllerTest, AWholeRequestErrorWithoutResultsIsNoSuccess) {
    // The answer carries an error and no result lists. With no failed entry to count, the composer
    // has to look at the error itself to avoid taking this for a success.
    answer("ld-request-friends", resultAnswer(SysValue(), serverErrorForCodeWithUserInfo(5000, std::nullopt)));
    present();
    addTyped("bob");
    pressSend();
    EXPECT_EQ(alertMessage(), LDLocalizedString("UNABLE_TO_SEND_FRIEND_REQUEST_MESSAGE"));
    EXPECT_EQ(fieldAddresses(), std::vector<std::string>{"bob"});
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(game->finished, 0);
    // Sending must be cleared after the failure, with bob still in the field, so that the player
    // can try again.
    EXPECT_FALSE(screen()->sending());
}

TEST_F(LDComposeControllerTest, AnExpiredSignInResendsOnlyWhenTheNewSignInSucceeded) {
    answer("ld-request-friends",
           resultAnswer(SysValue(), userErrorForCodeUnderlyingError(LDErrorCode::NotAuthenticated)));
    present();
    addTyped("bob");
    pressSend();
    // This alert is what ends the wait in pressSend(). The composer's own failure alert is
    // expected only after the password has been cancelled.
    ASSERT_TRUE(std::dynamic_pointer_cast<LDLoginAlertView>(topAlert())) << "the password is asked for";
    press(0); // Cancel
    settle();
    EXPECT_EQ(requestsFor("ld-request-friends").size(), 1u) << "a cancelled sign-in sends nothing again";
    EXPECT_EQ(alertMessage(), LDLocalizedString("UNABLE_TO_SEND_FRIEND_REQUEST_MESSAGE"));
    EXPECT_FALSE(screen()->sending());
    EXPECT_EQ(fieldAddresses(), std::vector<std::string>{"bob"});
}

TEST_F(LDComposeControllerTest, TheImportPageEndsTheComposerAndTheGameHearsOfIt) {
    present();
    screen()->serverAddFriendsButtonWasTouched();
    settle();
    // The import page is expected on top of the composer's own stack. The check comes before
    // finish(), which would otherwise be called on a null reference.
    auto import = std::dynamic_pointer_cast<LDImportFriendsViewController>(composer->topViewController());
    ASSERT_TRUE(import);
    import->finish();
    settle();
    // Leaving through the import page sends no request from the composer, so the game hears a
    // cancel and not a finish.
    EXPECT_EQ(game->cancelled, 1);
    EXPECT_EQ(game->finished, 0);
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(LDComposeControllerTest, ThePublicComposerLimitsTheGamesRecipients) {
    // Returns true only for a SysException, whose name is checked on the way. Any other exception
    // passes through and fails the test.
    auto raises = [](auto&& add) {
        try {
            add();
        } catch (const SysException& e) {
            EXPECT_EQ(e.name(), "Ludora Exception");
            return true;
        }
        return false;
    };
    // The count is shared by all kinds of recipient and may reach three. No list adds nothing, two
    // players make 2, and two aliases would make 4, so that call raises. It is refused as a whole:
    // the count stays 2 and bob is not squeezed in as the third.
    auto a = make<LDFriendRequestComposeViewController>();
    EXPECT_FALSE(raises([&] { a->addRecipientsWithPlayerIDs(std::nullopt); }));
    EXPECT_FALSE(raises([&] { a->addRecipientsWithPlayerIDs(std::vector<std::string>{"G:2", "G:3"}); }));
    EXPECT_TRUE(raises([&] { a->addRecipientsWithAliases(std::vector<std::string>{"bob", "cid"}); }));
    EXPECT_EQ(a->recipientCount(), 2u) << "the refused ones are not counted";
    auto b = make<LDFriendRequestComposeViewController>();
    EXPECT_FALSE(raises([&] { b->addRecipientsWithAliases(std::vector<std::string>{"bob", "cid", "dan"}); }));
    auto c = make<LDFriendRequestComposeViewController>();
    // The same address three times uses up all three places, so repeats are counted and the fourth
    // address raises.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(raises([&] { c->addRecipientsWithEmailAddresses(std::vector<std::string>{"e@example.org"}); }));
    EXPECT_TRUE(raises([&] { c->addRecipientsWithEmailAddresses(std::vector<std::string>{"f@example.org"}); }));
    // Lets work queued by these composers run while a, b and c are still in scope; they are never
    // presented, so settle() is not called for them.
    driver->runMainQueue();
}

TEST_F(LDComposeControllerTest, AGameThatOnlyHearsOfFinishingHearsOfCancelToo) {
    game->takesCancel = false;
    present();
    screen()->navigationItem()->leftBarButtonItem()->sendAction();
    settle();
    EXPECT_EQ(game->finished, 1);
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(LDComposeControllerTest, TheGamesMessageIsPutInOnlyOnTheFirstAppearance) {
    present("Fancy a game?");
    screen()->setMessageText("My own words");
    // A direct second call stands in for returning to the screen. If the message were put in on
    // each appearance, the player's own words would be lost here.
    composer->viewWillAppear(false); // back from the contact picker
    EXPECT_EQ(screen()->messageEntryView()->text(), "My own words");
    // The new text is compared with the message the game set earlier, not with what the view
    // shows. The two differ here, and the player's text still stays.
    composer->setMessage("Fancy a game?");
    EXPECT_EQ(screen()->messageEntryView()->text(), "My own words") << "an equal text changes nothing";
}

TEST_F(LDComposeControllerTest, WithAddingFriendsRestrictedOnlyTheAlertShowsAndTheGameHearsCancel) {
    auto facts = SysDictionary{{"restrictions", SysValue(SysDictionary{{"addingFriends", SysValue(2)}})}};
    // The file must be in place before present(), so that the composer meets the restriction when
    // it appears. Without it the test would run an ordinary composer, hence the ASSERT.
    ASSERT_TRUE(SysJSON::writeFile(SysDeviceFolder() / "device.json", SysValue(facts)));
    present("Fancy a game?");
    EXPECT_EQ(alertMessage(), LDLocalizedString("ADD_FRIENDS_RESTRICTED_TEXT"));
    EXPECT_TRUE(screen()->composeFieldsHidden());
    // The composer stops before its usual loading: the metadata for finding friends is not even
    // asked for.
    EXPECT_TRUE(requestsFor(LDBagKeyGetFindFriendsMetadata).empty());
    driver->pressAlertButton(0);
    settle();
    EXPECT_EQ(game->cancelled, 1);
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(LDComposeControllerTest, TheContactPickerAddsAPickedAddressButNotThePlayersOwn) {
    present();
    auto own = make<LDPlayerEmailInternal>();
    own->address = "ada@example.org";
    auto record = playerRecord("G:1", "ada");
    record->emailAddresses = std::vector<Ref<LDPlayerEmailInternal>>{own};
    LDLocalPlayer::localPlayer()->setInternalWithFriends(record, std::nullopt);

    auto person = [](std::vector<std::string> emails) {
        auto p = make<SysContactPerson>();
        p->firstName = "Bo";
        p->emails = SysContactMultiValue(emails);
        return p;
    };
    // The text is left unfinished on purpose, so that opening the picker has to turn it into a
    // recipient.
    typeIntoField("cid");
    screen()->showPeoplePickerWithDelegate(screen()->recipientSelectionView());
    settle();
    EXPECT_EQ(fieldAddresses(), std::vector<std::string>{"cid"}) << "typed text becomes a recipient first";
    auto picker = screen()->peoplePickerController();
    ASSERT_TRUE(picker);
    EXPECT_FALSE(
        screen()->peoplePickerNavigationControllerShouldAllowSelectingPerson(picker, person({"ada@example.org"})));
    auto two = person({"bo@home.example", "bo@work.example"});
    EXPECT_TRUE(screen()->peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(picker, two))
        << "a person with two addresses shows the card";
    EXPECT_FALSE(screen()->peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
        picker, two, SysContactProperty::email, 1));
    settle();
    EXPECT_FALSE(screen()->peoplePickerController());
    EXPECT_EQ(fieldAddresses(), (std::vector<std::string>{"cid", "bo@work.example"}));
    EXPECT_TRUE(screen()->messageEntryView()->isEditing()) << "the caret goes to the message";

    answer("ld-request-friends", resultAnswer(SysDictionary{{LDFriendRequestAliasResults, results({0})},
                                                            {LDFriendRequestEmailAddressResults, results({0})}}));
    two->emails = SysContactMultiValue(std::vector<std::string>{"bo@home.example", "bo@new.example"});
    pressSend();
    EXPECT_EQ(textsUnder(lastRequest(), LDFriendRequestEmailAddresses), std::vector<std::string>{"bo@new.example"})
        << "the contact's address as it is stored now";
}

TEST_F(LDComposeControllerTest, PicturesOfTheComposer) {
    auto snap = [&](const std::string& name) {
        // The ASSERT returns only from this lambda, so a picture that cannot be written fails the
        // test but does not stop it. The pictures are saved for viewing and are not compared with
        // anything.
        ASSERT_TRUE(driver->savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/compose-" + name + ".png"));
    };
    present("Fancy a game of four in a row?");
    addTyped("bob");
    addTyped("cid@example.org");
    // Moves the caret from the To field to the message, so the picture shows the recipients as
    // they look when entry is done.
    screen()->makeContentEntryViewActive();
    settle();
    snap("handset-portrait");
    EXPECT_TRUE(driver->window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeRight, 0))
        << "the composer turns as its game does";
    settle();
    snap("handset-landscape");
    driver->window()->rotateToInterfaceOrientation(SysInterfaceOrientation::portrait, 0);
    composer->dismissViewControllerAnimatedCompletion(false, nullptr);
    settle();

    composer.reset();
    // The old driver is destroyed before the new one is made. Assigning directly would build the
    // tablet driver while the handset one still existed.
    driver.reset();
    driver = std::make_unique<SysUIDriver>(SysUIDevice::tablet);
    // Has to be scripted before present(), which lets the loads answer. The accessory view checked
    // below depends on this metadata.
    answer(LDBagKeyGetFindFriendsMetadata,
           resultAnswer(SysDictionary{{"friend-finder-visible", SysValue(1)},
                                      {"button-title", SysValue(std::string("Find Friends"))},
                                      {"button-usage-help", SysValue(std::string("See who plays."))},
                                      {"section-title", SysValue(std::string("Add Friends"))}}));
    present("Fancy a game of four in a row?", true);
    ASSERT_TRUE(screen()->accessoryView());
    const DwRect sheet = screen()->view()->bounds();
    EXPECT_LE(screen()->beneathMessageView()->frame().maxX(), sheet.maxX()) << "the message stays inside the sheet";
    EXPECT_EQ(composer->modalPresentationStyle(), SysModalPresentationStyle::formSheet);
    EXPECT_EQ(composer->formSheetSize(), (DwSize{420, 518}));
    addTyped("bob");
    settle();
    snap("tablet-sheet");
}

} // namespace
} // namespace ludora
