#include "LDMatchFixture.h"

#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/multiplayer/LDVoiceChat.h"

#include <filesystem>

using namespace ludora;
using namespace ludora::test;

TEST_F(LDMatchTest, VoiceChatsAreRefusedWhileMultiplayerGamesAreRestricted) {
    MatchEnd a("G:A");
    auto path = SysDeviceFolder() / "device.json";
    ASSERT_TRUE(SysJSON::writeFile(
        path, SysValue(SysDictionary{{"restrictions", SysValue(SysDictionary{{"multiplayer", SysValue(2)}})}})));
    EXPECT_FALSE(a.match->voiceChatWithName("team"));
    std::filesystem::remove(path);
    auto chat = a.match->voiceChatWithName("team");
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->name(), "team");
    EXPECT_NE(a.match->voiceChatWithName("team"), chat) << "a new channel object each time";
    EXPECT_TRUE(chat->playerIDs().empty());
    chat->setMuteForPlayer(true, "G:unknown");
}

TEST_F(LDMatchTest, AVoiceChatSpeaksOfPlayersAndDropsPeersItCannotMap) {
    MatchEnd a("G:A"), b("G:B");
    a.connect(b);
    b.connect(a);
    ASSERT_TRUE(a.waitConnected(b));
    auto chat = a.match->voiceChatWithName("team");
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->playerIDs(), std::vector<std::string>{"G:B"});

    std::vector<std::string> heard;
    chat->ldVoiceChatSessionStateUpdateForPeer(nullptr, LDVoiceChatStateSpeaking, a.peerOf(b));
    chat->setPlayerStateUpdateHandler(
        [&](const std::string& player, std::uint32_t state) { heard.push_back(player + " " + std::to_string(state)); });
    chat->ldVoiceChatSessionStateUpdateForPeer(nullptr, LDVoiceChatStateSpeaking, a.peerOf(b));
    chat->ldVoiceChatSessionStateUpdateForPeer(nullptr, LDVoiceChatStateSilent, "0000000000000000");
    EXPECT_EQ(heard, std::vector<std::string>{"G:B 2"});
    chat->setPlayerStateUpdateHandler(nullptr);
    chat->ldVoiceChatSessionStateUpdateForPeer(nullptr, LDVoiceChatStateSilent, a.peerOf(b));
    EXPECT_EQ(heard.size(), 1u);
}
