/*
 * Records are written into a keyed coder, read back into new records of the same class and
 * compared field by field, which pins the rules both directions share. Small templates do the
 * round trip for the single-record tests, and others fill a coder by hand to feed in keys and
 * types that a record would not write itself. The last tests go one layer further, to bytes, where
 * a class registry decides which class names may become objects again.
 */
#include "ludora/core/records/LDAccountURLResponse.h"
#include "ludora/core/records/LDAnswerClassRegistry.h"
#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/core/records/LDScoreInternal.h"
#include "ludora/core/records/LDStoreBagResponse.h"
#include "ludora/core/records/LDTurnBasedMatchInternal.h"
#include "ludora/host/base/SysPropertyList.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ludora;

namespace {

// The coder starts empty, so its entries afterwards are exactly what the record chose to write.
template <class Record> SysCoder encoded(const Record& record) {
    SysCoder coder;
    record.encodeWithCoder(coder);
    return coder;
}

// Reading fills an empty record of the asked class, so a field whose key is missing ends up
// absent, zero or false.
template <class Record> Ref<Record> decoded(const SysCoder& coder) {
    auto record = Record::internalRepresentation();
    record->initWithCoder(coder);
    return record;
}

// The keys come in the order the coder holds them, and callers compare whole lists, so a change in
// writing order fails the tests too.
std::vector<std::string> keysOf(const SysCoder& coder) {
    std::vector<std::string> keys;
    for (const auto& entry : coder.entries())
        keys.push_back(entry.first);
    return keys;
}

} // namespace

// Only rank is set here, yet value and context are written as well because they are plain numbers.
// The unset playerID and date leave no key behind.
TEST(LDRecordArchive, AbsentObjectsAreLeftOutAndScalarsAlwaysWritten) {
    LDScoreInternal score;
    score.rank = 3;
    SysCoder coder = encoded(score);
    EXPECT_EQ(keysOf(coder), (std::vector<std::string>{"rank", "value", "context"}));

    auto back = decoded<LDScoreInternal>(coder);
    // Dereferencing is fine even for the absent fields: a known key gives a value, which is null
    // when the field is empty.
    for (const auto& key : LDScoreInternal::codedPropertyKeys())
        EXPECT_TRUE(*back->valueForKey(key) == *score.valueForKey(key)) << key;
}

TEST(LDRecordArchive, SixtyFourBitValuesSurvive) {
    LDScoreInternal score;
    // 2 to the 40th does not fit in 32 bits, and 2 to the 63rd is one more than the largest signed
    // 64-bit number, so a narrowing or a signed detour would show in one of them.
    score.value = std::int64_t{1} << 40;
    score.context = std::uint64_t{1} << 63;
    score.playerID = "G:1";
    score.date = SysDate{1234.5};
    auto back = decoded<LDScoreInternal>(encoded(score));
    EXPECT_EQ(back->value, std::int64_t{1} << 40);
    EXPECT_EQ(back->context, std::uint64_t{1} << 63);
    EXPECT_EQ(back->playerID, "G:1");
    EXPECT_EQ(back->date, (SysDate{1234.5}));
}

TEST(LDRecordArchive, MissingExtraAndMistypedKeys) {
    SysCoder coder;
    coder.encodeObject("playerID", "G:7");
    coder.encodeObject("numberOfFriends", 12);
    // A number stands in for a boolean here: 1 reads as true.
    coder.encodeObject("findable", 1);
    coder.encodeObject("someFieldOfANewerDaemon", "ignored");
    coder.encodeObject("alias", 99); // not a text: read as absent
    // Conversion to the unsigned 32-bit field wraps, so -1 becomes 4294967295.
    coder.encodeObject("validPieces", -1);
    // The shift binds tighter than the bar, so the number is 8589934592 + 5; dropping everything
    // above bit 31 leaves 5.
    coder.encodeObject("numberOfGames", std::int64_t{1} << 33 | 5); // keeps the low 32 bits
    auto player = decoded<LDPlayerInternal>(coder);
    EXPECT_EQ(player->playerID, "G:7");
    EXPECT_EQ(player->numberOfFriends, 12);
    EXPECT_TRUE(player->findable);
    EXPECT_FALSE(player->quelboAccount) << "a missing boolean reads as NO";
    EXPECT_EQ(player->numberOfAchievements, 0);
    EXPECT_EQ(player->alias, std::nullopt);
    EXPECT_EQ(player->validPieces, 0xFFFFFFFFu);
    EXPECT_EQ(player->numberOfGames, 5);
    EXPECT_FALSE(player->valueForKey("someFieldOfANewerDaemon"));
}

TEST(LDRecordArchive, NestedRecordsReadByTheirOwnClass) {
    auto game = LDGameInternal::internalRepresentation();
    game->bundleIdentifier = "com.example.game";
    auto email = LDPlayerEmailInternal::internalRepresentation();
    email->address = "a@example.com";
    email->primary = true;
    SysCoder coder;
    coder.encodeObject("lastPlayedGame", game);
    // Of the three members only the first is an e-mail record. The text and the score are dropped
    // without failing the whole array, so one member remains.
    coder.encodeObject("emailAddresses",
                       SysArray{email, "not a record", SysValue(LDScoreInternal::internalRepresentation())});
    // The number 2 is skipped, not turned into the text "2", which leaves two friends.
    coder.encodeObject("friends", SysArray{"G:1", 2, "G:3"});
    auto player = decoded<LDPlayerInternal>(coder);
    ASSERT_TRUE(player->lastPlayedGame);
    EXPECT_EQ(player->lastPlayedGame->bundleIdentifier, "com.example.game");
    ASSERT_TRUE(player->emailAddresses);
    ASSERT_EQ(player->emailAddresses->size(), 1u) << "members of another class are skipped";
    EXPECT_TRUE((*player->emailAddresses)[0]->primary);
    EXPECT_EQ(player->friends, (std::vector<std::string>{"G:1", "G:3"}));
}

TEST(LDRecordArchive, DerivedKeysComeAfterTheBase) {
    EXPECT_EQ(LDStoreBagResponse::codedPropertyKeys(),
              (std::vector<std::string>{"error", "result", "timeToLive", "playerID", "authToken", "accountName",
                                        "pushToken"}));
    LDStoreBagResponse answer;
    answer.error = SysError::make("D", 1);
    answer.result = SysDictionary{{"k", "v"}};
    answer.playerID = "G:1";
    answer.authToken = "t";
    answer.accountName = "a";
    answer.pushToken = SysData::fromString("p");
    // Every object field was given a value, so the full key list must come out. timeToLive was not
    // set and appears anyway, being a number.
    EXPECT_EQ(keysOf(encoded(answer)), LDStoreBagResponse::codedPropertyKeys());
    EXPECT_TRUE(LDInternalRepresentation::codedPropertyKeys().empty());
}

TEST(LDRecordArchive, KeyValueAccessConvertsAndRefusesUnknownKeys) {
    LDTurnBasedMatchInternal match;
    // The text "7" is converted to the field's integer type on the way in.
    EXPECT_TRUE(match.setValueForKey(SysValue("7"), "turnNumber"));
    EXPECT_EQ(match.turnNumber, 7);
    // The result tells whether the key is known, so storing null still returns true.
    EXPECT_TRUE(match.setValueForKey(SysValue(), "matchData")); // null clears
    EXPECT_EQ(match.matchData, std::nullopt);
    EXPECT_TRUE(match.setValueForKey(SysData::fromString("xy"), "matchData"));
    EXPECT_EQ(match.matchData, SysData::fromString("xy"));
    EXPECT_FALSE(match.setValueForKey(SysValue(1), "noSuchKey"));
    // An unknown key gives an empty optional, while a known key with an absent field gives an
    // optional holding null. Callers have to tell the two apart.
    EXPECT_FALSE(match.valueForKey("noSuchKey").has_value());
    EXPECT_TRUE(match.valueForKey("sessionID")->isNull());
}

TEST(LDRecordArchive, EmptyRecordsAreOfTheAskedClass) {
    // The record is held through its base type, so className and table must answer for the
    // concrete class.
    Ref<LDInternalRepresentation> score = LDScoreInternal::internalRepresentation();
    EXPECT_EQ(score->className(), "LDScoreInternal");
    EXPECT_EQ(score->table().keys(), LDScoreInternal::codedPropertyKeys());
}

TEST(LDRecordArchive, RegistryListsExactlyTheAnswerClasses) {
    const SysClassRegistry& classes = LDAnswerClassRegistry();
    for (const char* name :
         {"LDResponse", "LDAuthenticateResponse", "LDLeaderboardResponse", "LDStoreBagResponse", "LDGameInternal",
          "LDPlayerInternal", "LDTurnBasedParticipantInternal", "LDScoreInternal"}) {
        const SysClassRegistry::Factory* factory = classes.find(name);
        ASSERT_TRUE(factory) << name;
        // The name looked up and the class the factory makes must agree, or an archive would come
        // back as records of another class.
        EXPECT_EQ((*factory)()->className(), name);
    }
    EXPECT_FALSE(classes.find("LDAccountURLResponse")) << "only the library makes those";
    EXPECT_FALSE(classes.find("LDInternalRepresentation"));
}

TEST(LDRecordArchive, BytesRoundTripThroughTheKeyedArchive) {
    auto answer = LDStoreBagResponse::response();
    answer->result = SysDictionary{{"ld-key", "value"}};
    answer->authToken = "t";
    answer->timeToLive = 30;
    auto player = LDPlayerInternal::internalRepresentation();
    player->playerID = "G:5";
    player->lastPlayedGame = LDGameInternal::internalRepresentation();
    player->lastPlayedGame->bundleIdentifier = "com.example.a";
    auto score = LDScoreInternal::internalRepresentation();
    score->context = std::uint64_t{1} << 63;
    // The records sit inside a dictionary and an array, so the reader has to build nested classes
    // from the registry, not just the outermost one.
    answer->result = SysDictionary{{"player", player}, {"scores", SysArray{score}}};

    std::optional<SysData> bytes = SysKeyedArchiver::archivedData(answer);
    ASSERT_TRUE(bytes);
    Ref<SysError> error;
    std::optional<SysValue> back = SysKeyedUnarchiver::unarchive(*bytes, LDAnswerClassRegistry(), &error);
    ASSERT_TRUE(back) << (error ? error->description() : "");
    auto read = back->object<LDStoreBagResponse>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->authToken, "t");
    EXPECT_EQ(read->timeToLive, 30);
    auto readPlayer = (*read->result["player"]).object<LDPlayerInternal>();
    ASSERT_TRUE(readPlayer);
    EXPECT_EQ(readPlayer->lastPlayedGame->bundleIdentifier, "com.example.a");
    auto readScore = (*read->result["scores"]->array())[0].object<LDScoreInternal>();
    ASSERT_TRUE(readScore);
    EXPECT_EQ(readScore->context, std::uint64_t{1} << 63);

    // A class that only the library makes is refused when an archive names it.
    auto pages = LDAccountURLResponse::response();
    // Writing takes no registry and succeeds for this class; the refusal comes on reading, where
    // the registry lacks the name.
    std::optional<SysData> forged = SysKeyedArchiver::archivedData(pages);
    ASSERT_TRUE(forged);
    EXPECT_FALSE(SysKeyedUnarchiver::unarchive(*forged, LDAnswerClassRegistry()));
}
