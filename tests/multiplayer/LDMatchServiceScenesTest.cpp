// Real-time matches between devices in processes of their own, through the library, their daemons and one
// service: a matched pair that exchanges data both ways while one side sets its delegate late, searches in
// other groups and cancelled searches that nobody is paired with, a hosted search of three, a third player
// added to a match, and a voice channel.

#include "multiplayer/support/LDMatchScene.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/host/audio/SysMemoryAudioDevice.h"
#include "ludora/multiplayer/LDVoiceChat.h"
#include "ludora/peer/LDSVoiceStream.h"

#include <cmath>

using namespace ludora;
using namespace ludora::test;

namespace {

// Ann's process sends this list and Bob's process expects it, each from its own copy of the
// program, so both sides change together when it is edited.
const std::vector<std::string> reliableData = {"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8"};

/// Runs the main queue until every request of this process has been answered.
void requestsAnswered() {
    EXPECT_TRUE(sceneRunUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; }));
}

/// The players that a hosted search of three gives this device, sorted.
std::vector<std::string> hostedSearchOfThree() {
    bool done = false;
    LDMatchmaker::PlayerIDs identifiers;
    // The last argument is the player group. Group 5 keeps this search away from the searches in
    // groups 1 and 2 that the same devices make earlier in the scene.
    LDMatchmaker::sharedMatchmaker()->findPlayersForHostedMatchRequestWithCompletionHandler(
        sceneRequest(3, 3, 5), [&](const LDMatchmaker::PlayerIDs& ids, const Ref<SysError>& error) {
            EXPECT_FALSE(error) << error->description();
            identifiers = ids;
            done = true;
        });
    EXPECT_TRUE(sceneRunUntil([&] { return done; }));
    // A search that ended without identifiers gives an empty list, which then fails the caller's
    // comparison instead of being dereferenced here.
    std::vector<std::string> found = identifiers.value_or(std::vector<std::string>{});
    std::sort(found.begin(), found.end());
    return found;
}

// Players are compared as sets, since the order in which a match or a search names them is not
// what these scenes are about.
std::vector<std::string> sorted(std::vector<std::string> identifiers) {
    std::sort(identifiers.begin(), identifiers.end());
    return identifiers;
}

} // namespace

// ---- Scene: a matched pair.

TEST(LDMatchSceneDevice, DISABLED_AnnSendsAndQuits) {
    // Ann's half of the scene, which runs in a process of its own beside Bob's. The two keep in
    // step through marks: sceneLeave sets one and sceneAwait waits for it, so each name must be
    // left by one side and awaited by the other.
    ASSERT_FALSE(sceneSignIn().empty());
    std::string bob = scenePlayerOf("bob");
    auto match = sceneFindMatch(sceneRequest(2, 2));
    ASSERT_TRUE(match);
    auto delegate = std::make_shared<SceneMatchDelegate>();
    match->setDelegate(delegate);
    // State 1 is Connected and state 2 is the departure. The delegate records each event as one
    // line of text, with the player's identifier in it.
    SCENE_UNTIL(delegate->heard("state " + bob + " 1"));
    EXPECT_EQ(match->playerIDs(), std::vector<std::string>{bob});
    EXPECT_EQ(match->expectedPlayerCount(), 0u);

    // Bob has set no delegate yet: all of this waits for him.
    Ref<SysError> error;
    for (const auto& text : reliableData)
        ASSERT_TRUE(match->sendDataToPlayersWithDataMode(sceneBytes(text), {bob}, LDMatchDataModeReliable, &error))
            << error->description();
    // The mark follows the last of the eight sends, so all of them have been accepted before Bob
    // goes on to set his delegate.
    sceneLeave("ann-sent");

    // Once he listens, data goes both ways in both modes.
    sceneAwait("bob-listens");
    // Unreliable data is dropped while nobody listens, so it may go out only after Bob's mark.
    ASSERT_TRUE(match->sendDataToAllPlayersWithDataMode(sceneBytes("u-ann"), LDMatchDataModeUnreliable, &error));
    SCENE_UNTIL(delegate->heard("data " + bob + " r-bob") && delegate->heard("data " + bob + " u-bob"));
    // Disconnecting earlier could cut off "u-ann" before Bob has it.
    sceneAwait("bob-heard");

    // Ann quits the game.
    match->disconnect();
}

TEST(LDMatchSceneDevice, DISABLED_BobListensLateAndHearsTheQuit) {
    ASSERT_FALSE(sceneSignIn().empty());
    std::string ann = scenePlayerOf("ann");
    auto match = sceneFindMatch(sceneRequest(2, 2));
    ASSERT_TRUE(match);
    // Waiting here is what makes the delegate late: Ann has connected and sent everything before
    // Bob sets it.
    sceneAwait("ann-sent");

    auto delegate = std::make_shared<SceneMatchDelegate>();
    match->setDelegate(delegate);
    // The list holds nine lines, the Connected state and then r1 to r8. A delegate that got data
    // ahead of the state could not tell where it came from.
    std::vector<std::string> expected{"state " + ann + " 1"};
    for (const auto& text : reliableData)
        expected.push_back("data " + ann + " " + text);
    SCENE_UNTIL(delegate->lines().size() >= expected.size());
    auto lines = delegate->lines();
    // Only the first nine lines are compared, so anything that might follow them does not disturb
    // the check.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected)
        << "Connected first, then all of the reliable data in order";
    EXPECT_EQ(match->expectedPlayerCount(), 0u);
    sceneLeave("bob-listens");

    Ref<SysError> error;
    ASSERT_TRUE(match->sendDataToAllPlayersWithDataMode(sceneBytes("r-bob"), LDMatchDataModeReliable, &error));
    ASSERT_TRUE(match->sendDataToAllPlayersWithDataMode(sceneBytes("u-bob"), LDMatchDataModeUnreliable, &error));
    SCENE_UNTIL(delegate->heard("data " + ann + " u-ann"));
    sceneLeave("bob-heard");

    SCENE_UNTIL(delegate->heard("state " + ann + " 2"));
    EXPECT_TRUE(match->playerIDs().empty());
    // Nothing that comes later (the link's own time-out) tells of the departure again.
    sceneRunFor(std::chrono::seconds(2));
    EXPECT_EQ(delegate->count("state " + ann + " 2"), 1u);
    EXPECT_EQ(match->expectedPlayerCount(), 0u);
}

TEST_F(LDMatchServiceScene, TwoMatchedPlayersExchangeDataAndOneHearsTheOthersQuitOnce) {
    addAccounts({"ann", "bob"});
    // Each pair names a device test and the account that plays it. The tests are disabled so that
    // an ordinary run leaves them out; they make sense only beside their partners.
    play("LDMatchSceneDevice",
         {{"DISABLED_AnnSendsAndQuits", "ann"}, {"DISABLED_BobListensLateAndHearsTheQuit", "bob"}});
}

// ---- Scene: groups, cancels, and a hosted search.

TEST(LDMatchSceneDevice, DISABLED_AnnCancels) {
    ASSERT_FALSE(sceneSignIn().empty());
    // Bob has to be searching in group 2 already, otherwise Ann's lonely wait in group 1 would
    // prove nothing about groups.
    sceneAwait("bob-searches");
    Ref<SysError> error;
    bool ended = false;
    Ref<LDMatch> found;
    LDMatchmaker::sharedMatchmaker()->findMatchForRequestWithCompletionHandler(
        sceneRequest(2, 2, 1), [&](const Ref<LDMatch>& match, const Ref<SysError>& e) {
            found = match;
            error = e;
            ended = true;
        });
    // Bob waits in another group: the two are never paired.
    sceneRunFor(std::chrono::seconds(3));
    ASSERT_FALSE(ended) << "a search in another group met Ann's";
    // Cancelling does not drop the handler: it is still called, with no match and with an error in
    // LDErrorDomain of code 2.
    LDMatchmaker::sharedMatchmaker()->cancel();
    SCENE_UNTIL(ended);
    EXPECT_FALSE(found);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), LDErrorDomain);
    EXPECT_EQ(error->code(), 2);
    requestsAnswered(); // the service has taken the cancel
    // Carl searches in Ann's group as soon as he sees this mark. Left before the service had
    // handled the cancel, it could let him be paired with her dead search.
    sceneLeave("ann-cancelled");

    // The hosted search of all three.
    sceneAwait("carl-matched");
    EXPECT_EQ(hostedSearchOfThree(), sorted({scenePlayerOf("bob"), scenePlayerOf("carl")}));
}

TEST(LDMatchSceneDevice, DISABLED_BobMovesToTheOtherGroup) {
    ASSERT_FALSE(sceneSignIn().empty());
    bool ended = false;
    // This search is never cancelled by hand. It ends when the later search in group 1 takes its
    // place, and that must reach this handler as an error.
    LDMatchmaker::sharedMatchmaker()->findMatchForRequestWithCompletionHandler(
        sceneRequest(2, 2, 2), [&](const Ref<LDMatch>&, const Ref<SysError>& error) {
            EXPECT_TRUE(error) << "the search that Bob replaced ends with an error";
            ended = true;
        });
    sceneLeave("bob-searches");
    sceneAwait("carl-searches");
    // Carl, who came after Ann's cancel in her group, waits; Bob's new search replaces his old one and meets him.
    sceneRunFor(std::chrono::seconds(2));
    // The request differs from Bob's first one only in its group, 1 in place of 2, and that alone
    // brings him together with Carl.
    auto match = sceneFindMatch(sceneRequest(2, 2, 1));
    // By the time the new match is there, the replaced search must have told its handler.
    EXPECT_TRUE(ended);
    ASSERT_TRUE(match);
    auto delegate = std::make_shared<SceneMatchDelegate>();
    match->setDelegate(delegate);
    std::string carl = scenePlayerOf("carl");
    SCENE_UNTIL(delegate->heard("state " + carl + " 1"));
    // Bob and Carl each leave a mark once connected and await the other's before disconnecting, so
    // neither can vanish while the other still waits for the Connected state.
    sceneLeave("bob-matched");
    sceneAwait("carl-matched");
    match->disconnect();

    EXPECT_EQ(hostedSearchOfThree(), sorted({scenePlayerOf("ann"), carl}));
}

TEST(LDMatchSceneDevice, DISABLED_CarlComesAfterTheCancel) {
    ASSERT_FALSE(sceneSignIn().empty());
    sceneAwait("ann-cancelled");
    // The mark comes before the search, as sceneFindMatch returns only with its outcome. Bob
    // therefore gives Carl two more seconds to get his request to the service.
    sceneLeave("carl-searches");
    auto match = sceneFindMatch(sceneRequest(2, 2, 1));
    ASSERT_TRUE(match);
    auto delegate = std::make_shared<SceneMatchDelegate>();
    match->setDelegate(delegate);
    std::string bob = scenePlayerOf("bob");
    SCENE_UNTIL(delegate->heard("state " + bob + " 1"));
    EXPECT_EQ(match->playerIDs(), std::vector<std::string>{bob}) << "paired with Bob, not with Ann's cancelled search";
    sceneLeave("carl-matched");
    sceneAwait("bob-matched");
    match->disconnect();

    EXPECT_EQ(hostedSearchOfThree(), sorted({scenePlayerOf("ann"), bob}));
}

TEST_F(LDMatchServiceScene, OtherGroupsAndCancelledSearchesMeetNobodyAndAHostedSearchOfThreeNamesTheOthers) {
    // The marks run in this order: bob-searches, ann-cancelled, carl-searches, then bob-matched
    // and carl-matched in either order. After that, all three devices start the hosted search.
    addAccounts({"ann", "bob", "carl"});
    play("LDMatchSceneDevice", {{"DISABLED_AnnCancels", "ann"},
                                {"DISABLED_BobMovesToTheOtherGroup", "bob"},
                                {"DISABLED_CarlComesAfterTheCancel", "carl"}});
}

// ---- Scene: a third player added to a match.

namespace {

/// Greets the other two of a match of three and waits until each has been heard; the match's players sorted.
void greetTheOtherTwo(const Ref<LDMatch>& match, const std::shared_ptr<SceneMatchDelegate>& delegate,
                      const std::vector<std::string>& others) {
    // Both connections must be up before the counts are checked and the first greeting goes out.
    // For Ann and Bob one of them dates from the first pairing, so the delegate has to be the one
    // set back then.
    for (const auto& other : others)
        SCENE_UNTIL(delegate->heard("state " + other + " 1"));
    EXPECT_EQ(sorted(match->playerIDs()), sorted(others));
    EXPECT_EQ(match->expectedPlayerCount(), 0u);
    std::string greeting = "hello from " + sceneName();
    for (const auto& other : others) {
        Ref<SysError> error;
        // The text names its receiver and each send has a list of one, so a greeting that reached
        // the wrong player would not match the line awaited below.
        ASSERT_TRUE(match->sendDataToPlayersWithDataMode(sceneBytes(greeting + " to " + other), {other},
                                                         LDMatchDataModeReliable, &error))
            << other;
    }
    auto self = LDLocalPlayer::localPlayer()->playerID().value_or("");
    for (const std::string name : {"ann", "bob", "carl"})
        if (name != sceneName()) {
            // The line is built from the sender's side. Ann waits for "hello from bob to" and
            // "hello from carl to", each followed by her own identifier.
            std::string line = "data " + scenePlayerOf(name) + " hello from " + name + " to " + self;
            SCENE_UNTIL(delegate->heard(line));
        }
    // Everyone waits for all three marks, their own included, because a disconnect any sooner
    // could take away a greeting that another player has not heard yet.
    sceneLeave(sceneName() + "-greeted");
    for (const std::string name : {"ann", "bob", "carl"})
        sceneAwait(name + "-greeted");
    match->disconnect();
}

} // namespace

TEST(LDMatchSceneDevice, DISABLED_AnnAddsAThird) {
    ASSERT_FALSE(sceneSignIn().empty());
    std::string bob = scenePlayerOf("bob");
    auto match = sceneFindMatch(sceneRequest(2, 2));
    ASSERT_TRUE(match);
    auto delegate = std::make_shared<SceneMatchDelegate>();
    match->setDelegate(delegate);
    SCENE_UNTIL(delegate->heard("state " + bob + " 1"));
    // Carl starts only at this mark, when Ann and Bob are already connected, so he cannot become
    // part of the first pairing.
    sceneLeave("ann-adds");
    Ref<SysError> outcome;
    bool added = false;
    // The range counts the whole match, not the newcomers: two players are in it, and 3-3 asks for
    // one more. Carl searches with the same range.
    LDMatchmaker::sharedMatchmaker()->addPlayersToMatchMatchRequestCompletionHandler(match, sceneRequest(3, 3),
                                                                                     [&](const Ref<SysError>& error) {
                                                                                         outcome = error;
                                                                                         added = true;
                                                                                     });
    SCENE_UNTIL(added);
    ASSERT_FALSE(outcome) << outcome->description();
    greetTheOtherTwo(match, delegate, {bob, scenePlayerOf("carl")});
}

TEST(LDMatchSceneDevice, DISABLED_BobMeetsTheThird) {
    ASSERT_FALSE(sceneSignIn().empty());
    std::string ann = scenePlayerOf("ann");
    // Bob takes no step to let Carl in. The third player has to turn up in the match he already
    // holds and be reported to the delegate he has already set.
    auto match = sceneFindMatch(sceneRequest(2, 2));
    ASSERT_TRUE(match);
    auto delegate = std::make_shared<SceneMatchDelegate>();
    match->setDelegate(delegate);
    greetTheOtherTwo(match, delegate, {ann, scenePlayerOf("carl")});
}

TEST(LDMatchSceneDevice, DISABLED_CarlJoinsTheTwo) {
    ASSERT_FALSE(sceneSignIn().empty());
    sceneAwait("ann-adds");
    // For Carl this is an ordinary search with an ordinary match as its result, though the other
    // two were playing before he came.
    auto match = sceneFindMatch(sceneRequest(3, 3));
    ASSERT_TRUE(match);
    auto delegate = std::make_shared<SceneMatchDelegate>();
    match->setDelegate(delegate);
    greetTheOtherTwo(match, delegate, {scenePlayerOf("ann"), scenePlayerOf("bob")});
}

TEST_F(LDMatchServiceScene, AThirdPlayerAddedToAMatchReachesBothAndTheyReachIt) {
    addAccounts({"ann", "bob", "carl"});
    play("LDMatchSceneDevice", {{"DISABLED_AnnAddsAThird", "ann"},
                                {"DISABLED_BobMeetsTheThird", "bob"},
                                {"DISABLED_CarlJoinsTheTwo", "carl"}});
}

// ---- Scene: two players of a match talk on a named voice channel.

TEST(LDMatchSceneDevice, DISABLED_Talks) {
    // The memory device stands in for microphone and speaker: feedCapture supplies what is spoken
    // and takePlayed returns what would have been heard. It is installed before anything else, so
    // the chat finds it when it starts.
    auto sound = make<SysMemoryAudioDevice>();
    SysAudioDevice::setShared(sound);
    ASSERT_FALSE(sceneSignIn().empty());
    // Ann and Bob both run this same test, so the partner and the names of the marks follow from
    // the account.
    std::string other = sceneName() == "ann" ? "bob" : "ann";
    std::string otherID = scenePlayerOf(other);
    auto match = sceneFindMatch(sceneRequest(2, 2));
    ASSERT_TRUE(match);
    auto delegate = std::make_shared<SceneMatchDelegate>();
    match->setDelegate(delegate);
    SCENE_UNTIL(delegate->heard("state " + otherID + " 1"));

    auto chat = match->voiceChatWithName("team");
    ASSERT_TRUE(chat);
    std::mutex lock;
    std::vector<std::string> states;
    // The handler refers to the local list and lock, and is therefore removed before the test
    // ends. The lock lets it run on a thread other than the one that reads the list.
    chat->setPlayerStateUpdateHandler([&](const std::string& player, std::uint32_t state) {
        std::lock_guard guard(lock);
        states.push_back(player + " " + std::to_string(state));
    });
    chat->start();
    chat->setActive(true);
    auto heardSpeaking = [&] {
        std::lock_guard guard(lock);
        return std::find(states.begin(), states.end(), otherID + " " + std::to_string(LDVoiceChatStateSpeaking)) !=
               states.end();
    };

    // Both speak at a microphone's pace until each has heard the other.
    std::vector<std::int16_t> tone(SysAudioDevice::kSampleRate / 10);
    // The buffer holds a tenth of a second, in which 440 Hz makes exactly 44 periods, so feeding
    // it again and again gives an unbroken tone.
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440 * double(i) / SysAudioDevice::kSampleRate));
    float loudest = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A device keeps talking after it has heard enough, until the other's mark appears; falling
    // silent at once could leave the partner with nothing to hear. The deadline turns a dead
    // channel into failed expectations below instead of an endless loop.
    while (!(sceneHas(other + "-heard") && loudest > 0.05f && heardSpeaking()) &&
           std::chrono::steady_clock::now() < deadline) {
        sound->feedCapture(tone);
        // Running for 100 ms after each 100 ms of sound keeps the real pace and lets the main
        // queue work.
        sceneRunFor(std::chrono::milliseconds(100));
        std::vector<std::int16_t> played = sound->takePlayed();
        // The maximum over all rounds counts, so a silent stretch after the voice was heard does
        // not undo the result.
        loudest = std::max(loudest, LDSVoiceLevel(played.data(), played.size()));
        if (loudest > 0.05f && heardSpeaking() && !sceneHas(sceneName() + "-heard"))
            sceneLeave(sceneName() + "-heard");
    }
    EXPECT_TRUE(heardSpeaking()) << "the other player was never heard speaking";
    EXPECT_GT(loudest, 0.05f) << "nothing of the other's voice was played";
    EXPECT_EQ(chat->playerIDs(), std::vector<std::string>{otherID});
    chat->setPlayerStateUpdateHandler(nullptr);
    chat->stop();
    // Both must be through with their checks before the match closes, as a disconnect would take
    // the other player out of it.
    sceneLeave(sceneName() + "-done");
    sceneAwait(other + "-done");
    match->disconnect();
    SysAudioDevice::setShared(nullptr);
}

TEST_F(LDMatchServiceScene, TwoPlayersOfAMatchTalkOnANamedVoiceChannel) {
    addAccounts({"ann", "bob"});
    play("LDMatchSceneDevice", {{"DISABLED_Talks", "ann"}, {"DISABLED_Talks", "bob"}});
}
