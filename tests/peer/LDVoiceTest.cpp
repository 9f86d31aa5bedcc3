/*
 * Runs two ends of a voice connection inside one process and checks what one end hears while a
 * tone is fed to the other. Each test gets a fresh in-memory audio device, installed as the shared
 * one, so capture and playback of both ends meet in the same buffers. The channel tests first
 * build two connections, swap their connection data, wrap them in sessions and wait for both to
 * see a peer. The call tests use no sessions: they pass bytes between two services through a pipe,
 * or hand hand-made messages straight to one service. Delegate reports land in inboxes, and
 * looking for a report also takes it out, so a later check needs a new one.
 */
#include "LDSPeerTestSupport.h"
#include "LDSRecorder.h"

#include "ludora/host/audio/SysMemoryAudioDevice.h"
#include "ludora/peer/LDConnection.h"
#include "ludora/peer/LDSConnectivitySettings.h"
#include "ludora/peer/LDSVoiceStream.h"
#include "ludora/peer/LDVoiceChatServiceFocus.h"
#include "ludora/peer/LDVoiceChatSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace ludora;
using namespace ludora::test;

namespace {

// A sine that peaks at 12000, well inside the 16-bit limit of 32767, so the samples never clip.
// The sample count is cut to a whole number.
std::vector<std::int16_t> tone(double seconds, double hertz = 440) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * SysAudioDevice::kSampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * hertz * double(i) / SysAudioDevice::kSampleRate));
    return samples;
}

/// Feeds a tone at the pace of a microphone, and answers the loudness of what was played meanwhile.
float playThrough(SysMemoryAudioDevice& device, double seconds) {
    // Throws away what was played earlier, so that the answer covers this call alone. The silence
    // checks after a mute or a stop depend on it.
    device.takePlayed();
    std::vector<std::int16_t> samples = tone(seconds);
    std::size_t step = 5 * SysAudioDevice::kFrameSamples;
    // Hands over five frames per round; the last part may be shorter. Twelve frames of tone go out
    // as five, five and two. The pause also follows the last part, which gives it time to be
    // played before the result is taken.
    for (std::size_t at = 0; at < samples.size(); at += step) {
        std::vector<std::int16_t> part(samples.begin() + at, samples.begin() + std::min(samples.size(), at + step));
        device.feedCapture(part);
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // a microphone's pace
    }
    std::vector<std::int16_t> played = device.takePlayed();
    return LDSVoiceLevel(played.data(), played.size());
}

// Keeps state reports as pairs of state and peer ID, in the order they arrive.
struct StateLog : LDVoiceChatSessionDelegate {
    Inbox<std::pair<std::uint32_t, std::string>> states;
    void ldVoiceChatSessionStateUpdateForPeer(const Ref<LDVoiceChatSession>&, std::uint32_t state,
                                              const std::string& peer) override {
        states.put({state, peer});
    }
    // Takes the first matching report out of the inbox and leaves the others, so two calls with
    // the same arguments need two reports.
    bool heard(std::uint32_t state, const std::string& peer) {
        return states.take([&](const auto& entry) { return entry.first == state && entry.second == peer; }).has_value();
    }
};

// Turns the handler's answer into a return value by running the main queue until it arrives. After
// five seconds without data it gives empty data, which shows up later as a connection that never
// forms.
SysData dataOf(const Ref<LDConnection>& connection) {
    std::optional<SysData> data;
    connection->getLocalConnectionDataWithCompletionHandler([&](std::optional<SysData> d, Ref<SysError>) { data = d; });
    SysMainQueue::runUntil([&] { return data.has_value(); }, std::chrono::seconds(5));
    return data.value_or(SysData());
}

class LDVoice : public testing::Test {
protected:
    void SetUp() override {
        LDSConnectivitySettings::setLoopbackOnly(true);
        // The device is installed before a test makes any channel or service, and the fixture
        // keeps a reference so that the test can feed and read it.
        device = make<SysMemoryAudioDevice>();
        SysAudioDevice::setShared(device);
    }
    // The shared device outlives a test unless it is cleared, and the next test would start with
    // this one's buffers.
    void TearDown() override { SysAudioDevice::setShared(nullptr); }
    Ref<SysMemoryAudioDevice> device;
};

} // namespace

TEST_F(LDVoice, AToneOnOneEndIsHeardAtTheOtherAndMutingSilencesIt) {
    auto a = make<LDConnection>("G:1"), b = make<LDConnection>("G:2");
    SysDictionary token = {{LDSSessionTokenData, SysData::fromString("voice")}};
    // Both connections must exist before this line, because each side is given the other's data,
    // filed under the other's participant ID.
    a->connectParticipantsWithConnectionDataWithSessionInfo({{"G:2", dataOf(b)}}, token);
    b->connectParticipantsWithConnectionDataWithSessionInfo({{"G:1", dataOf(a)}}, token);
    auto recorderA = std::make_shared<LDSRecorder>(), recorderB = std::make_shared<LDSRecorder>();
    auto sessionA = make<LDSessionInternal>(a, WeakRef<LDSession>(), recorderA);
    auto sessionB = make<LDSessionInternal>(b, WeakRef<LDSession>(), recorderB);
    // With this handler in place the recorder would log a line starting with "data" if voice bytes
    // reached the session's ordinary receiver; the loop further down looks for such lines.
    sessionB->setDataReceiveHandlerWithContext(recorderB, nullptr);
    std::string peerA;
    // Channels name peers by peer ID, not by participant ID, so "G:1" is translated through the
    // connection of the side that will report and mute.
    ASSERT_TRUE(b->convertParticipantIDToPeerID("G:1", &peerA));
    ASSERT_TRUE(
        eventually([&] { return sessionA->connectedPeers().size() == 1 && sessionB->connectedPeers().size() == 1; }));

    auto talker = make<LDVoiceChatSession>(sessionA, "team");
    auto listener = make<LDVoiceChatSession>(sessionB, "team");
    auto otherName = make<LDVoiceChatSession>(sessionB, "other");
    auto log = std::make_shared<StateLog>();
    listener->setDelegate(log);
    // Just the talker is made active; the listener is started without it and still has to play
    // what arrives.
    talker->setActiveSession(true);
    talker->startSession();
    listener->startSession();
    otherName->startSession();
    EXPECT_TRUE(log->heard(LDVoiceChatStateConnected, peerA));
    EXPECT_EQ(listener->peerList(), std::vector<std::string>{peerA});

    EXPECT_GT(playThrough(*device, 1.0), 0.05f);
    // Silent is expected after Speaking because the tone has ended by now. Both reports are taken
    // here, so the checks around the mute can't be met by these old ones.
    EXPECT_TRUE(log->heard(LDVoiceChatStateSpeaking, peerA));
    EXPECT_TRUE(log->heard(LDVoiceChatStateSilent, peerA));
    for (const std::string& line : recorderB->lines())
        EXPECT_EQ(line.rfind("data", 0), std::string::npos) << line;

    // Muting a peer that speaks makes it silent at once.
    std::thread speaking([&] { playThrough(*device, 1.0); });
    // These checks are EXPECT on purpose: an ASSERT would return before the join, and destroying a
    // thread that is still joinable ends the process.
    EXPECT_TRUE(log->heard(LDVoiceChatStateSpeaking, peerA));
    listener->setMuteForPeer(true, peerA);
    EXPECT_TRUE(log->heard(LDVoiceChatStateSilent, peerA));
    speaking.join();
    // Measured after the join, so that no second feeder shares the device, and with the tone still
    // going in at the talker's end.
    EXPECT_LT(playThrough(*device, 0.5), 0.001f);

    sessionA->reset();
    sessionB->reset();
}

TEST_F(LDVoice, AChannelStartedAgainHearsEachChangeOnce) {
    auto a = make<LDConnection>("G:1"), b = make<LDConnection>("G:2");
    SysDictionary token = {{LDSSessionTokenData, SysData::fromString("again")}};
    a->connectParticipantsWithConnectionDataWithSessionInfo({{"G:2", dataOf(b)}}, token);
    b->connectParticipantsWithConnectionDataWithSessionInfo({{"G:1", dataOf(a)}}, token);
    auto recorderA = std::make_shared<LDSRecorder>(), recorderB = std::make_shared<LDSRecorder>();
    auto sessionA = make<LDSessionInternal>(a, WeakRef<LDSession>(), recorderA);
    auto sessionB = make<LDSessionInternal>(b, WeakRef<LDSession>(), recorderB);
    std::string peerA;
    ASSERT_TRUE(b->convertParticipantIDToPeerID("G:1", &peerA));
    ASSERT_TRUE(
        eventually([&] { return sessionA->connectedPeers().size() == 1 && sessionB->connectedPeers().size() == 1; }));

    auto listener = make<LDVoiceChatSession>(sessionB, "team");
    auto log = std::make_shared<StateLog>();
    listener->setDelegate(log);
    listener->startSession();
    ASSERT_TRUE(log->heard(LDVoiceChatStateConnected, peerA));
    // Stopping reports the peer as disconnected although the sessions stay connected, which is why
    // starting again can report Connected without a new connection.
    listener->stopSession();
    ASSERT_TRUE(log->heard(LDVoiceChatStateDisconnected, peerA));
    listener->startSession();
    ASSERT_TRUE(log->heard(LDVoiceChatStateConnected, peerA));

    // Both changes reach the channel on this thread, and its reports leave in order: once the second is heard,
    // every report of the first has been too.
    sessionB->disconnectPeerFromAllPeers(peerA);
    sessionB->disconnectPeerFromAllPeers("nobody");
    ASSERT_TRUE(log->heard(LDVoiceChatStateDisconnected, "nobody"));
    // The Disconnected report from stopSession was already taken above, so the one counted here
    // belongs to the dropped peer. A handler left over from the first start would make the count
    // 2.
    auto reports = log->states.all();
    EXPECT_EQ(
        std::count(reports.begin(), reports.end(), std::make_pair(std::uint32_t(LDVoiceChatStateDisconnected), peerA)),
        1);

    sessionA->reset();
    sessionB->reset();
}

namespace {

/// The game's pipe between two voice-chat services.
struct Pipe : LDVoiceChatClient {
    std::string self;
    // Weak, so a pipe doesn't keep the far service alive. Where a test leaves it empty, lock gives
    // null and whatever is sent is dropped.
    std::weak_ptr<LDVoiceChatServiceFocus> other;
    Inbox<std::string> events;
    std::int64_t invitedCall = 0;

    std::string voiceChatServiceLocalParticipantID(const Ref<LDVoiceChatService>&) override { return self; }
    // The recipient is ignored because a pipe has a single far end. What matters is self, which
    // the far service receives as the sender.
    void voiceChatServiceSendDataToParticipantID(const Ref<LDVoiceChatService>&, const SysData& data,
                                                 const std::string&) override {
        if (auto focus = other.lock())
            focus->receivedData(data, self);
    }
    bool voiceChatServiceSendRealTimeDataToParticipantID(const Ref<LDVoiceChatService>&, const SysData& data,
                                                         const std::string&) override {
        if (auto focus = other.lock())
            focus->receivedRealTimeData(data, self);
        // Reports success even when there is no far end, so real-time data can vanish without the
        // sender being told.
        return true;
    }
    void voiceChatServiceDidReceiveInvitationFromParticipantIDCallID(const Ref<LDVoiceChatService>&,
                                                                     const std::string& from,
                                                                     std::int64_t call) override {
        // Stored before the event is put, so that a test which has heard the invitation reads the
        // ID that belongs to it.
        invitedCall = call;
        events.put("invited by " + from);
    }
    void voiceChatServiceDidStartWithParticipantID(const Ref<LDVoiceChatService>&, const std::string& with) override {
        events.put("started " + with);
    }
    void voiceChatServiceDidNotStartWithParticipantIDError(const Ref<LDVoiceChatService>&, const std::string& with,
                                                           const Ref<SysError>& error) override {
        // A missing error is written as 0, the same as an error whose code is 0.
        events.put("not started " + with + " " + std::to_string(error ? error->code() : 0));
    }
    void voiceChatServiceDidStopWithParticipantIDError(const Ref<LDVoiceChatService>&, const std::string& with,
                                                       const Ref<SysError>&) override {
        events.put("stopped " + with);
    }
    bool heard(const std::string& line) {
        return events.take([&](const std::string& e) { return e == line; }).has_value();
    }
};

} // namespace

TEST_F(LDVoice, ACallRunsOverThePipeThatTheGameSupplies) {
    auto alice = make<LDVoiceChatServiceFocus>(), bob = make<LDVoiceChatServiceFocus>();
    auto toBob = std::make_shared<Pipe>(), toAlice = std::make_shared<Pipe>();
    // A pipe is named for where it leads: toBob is Alice's client, so it signs as "alice" and its
    // events are what Alice's game is told.
    toBob->self = "alice";
    toBob->other = bob;
    toAlice->self = "bob";
    toAlice->other = alice;
    Ref<SysError> error;
    // Without a client there is nothing to carry the invitation, so the start must fail at once
    // and fill in the error.
    EXPECT_FALSE(alice->startVoiceChatWithParticipantID("bob", &error));
    ASSERT_TRUE(error);
    alice->setClient(toBob);
    bob->setClient(toAlice);

    ASSERT_TRUE(alice->startVoiceChatWithParticipantID("bob", &error));
    ASSERT_TRUE(toAlice->heard("invited by alice"));
    bob->denyCallID(toAlice->invitedCall);
    EXPECT_TRUE(toBob->heard("not started bob " + std::to_string(LDVoiceChatServiceCallDeclinedError)));

    // A declined call must leave nothing behind that blocks a second attempt to the same
    // participant.
    ASSERT_TRUE(alice->startVoiceChatWithParticipantID("bob", &error));
    ASSERT_TRUE(toAlice->heard("invited by alice"));
    ASSERT_TRUE(bob->acceptCallID(toAlice->invitedCall, &error));
    EXPECT_TRUE(toAlice->heard("started alice"));
    EXPECT_TRUE(toBob->heard("started bob"));

    // Both services capture from the same device. With Bob muted, the sound that comes out has to
    // be Alice's tone carried over the pipe.
    bob->setMicrophoneMuted(true);
    alice->setInputMeteringEnabled(true);
    bob->setOutputMeteringEnabled(true);
    EXPECT_GT(playThrough(*device, 0.6), 0.05f);
    EXPECT_GT(alice->inputMeterLevel(), 0.05f);
    EXPECT_FALSE(bob->acceptCallID(12345, &error));

    // One side stops, and each game is told with the name of the other participant.
    alice->stopVoiceChatWithParticipantID("bob");
    EXPECT_TRUE(toBob->heard("stopped bob"));
    EXPECT_TRUE(toAlice->heard("stopped alice"));
    EXPECT_LT(playThrough(*device, 0.3), 0.001f);
}

TEST_F(LDVoice, APeerHasOneUnansweredInvitationAtATime) {
    auto bob = make<LDVoiceChatServiceFocus>();
    auto game = std::make_shared<Pipe>(); // carries nothing back: the invitations come straight from the test
    game->self = "bob";
    bob->setClient(game);
    // The seventh byte carries the call ID, the same number that acceptCallID takes below.
    auto invite = [&](std::uint8_t call) {
        bob->receivedData(SysData(std::vector<std::uint8_t>{'V', 'C', 1, 0, 0, 0, call, 0, 0}), "mallory");
    };
    // 200 fits the one-byte counter. With a limit of 255 the condition would always hold and the
    // loop would never end.
    for (std::uint8_t call = 1; call <= 200; ++call)
        invite(call);
    // Every earlier invitation was withdrawn by the next; only the last can be taken.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(game->heard("invited by mallory"));
    // 200 invitations leave 199 withdrawn, and each pass takes one line out, so the loop really
    // counts them. The trailing 0 is how the pipe writes a withdrawal without an error code.
    for (int i = 0; i < 199; ++i)
        ASSERT_TRUE(game->heard("not started mallory 0"));
    Ref<SysError> error;
    // Tries the oldest and the next to last before the valid one, so that neither end of the
    // withdrawn range can still be accepted.
    EXPECT_FALSE(bob->acceptCallID(1, &error));
    EXPECT_FALSE(bob->acceptCallID(199, &error));
    EXPECT_TRUE(bob->acceptCallID(200, &error));
    EXPECT_TRUE(game->heard("started mallory"));
    bob->stopVoiceChatWithParticipantID("mallory");
    EXPECT_TRUE(game->heard("stopped mallory"));
}

TEST_F(LDVoice, ACallEndedFromBothSidesAtOnceEndsOnce) {
    auto bob = make<LDVoiceChatServiceFocus>();
    auto game = std::make_shared<Pipe>(); // carries nothing back: the other side's messages come from the test
    game->self = "bob";
    bob->setClient(game);
    // Repeats the race fifty times, since one round may happen to run the two stops one after the
    // other. A fresh call ID per round keeps a late message from matching a newer call.
    for (std::uint8_t call = 1; call <= 50; ++call) {
        bob->receivedData(SysData(std::vector<std::uint8_t>{'V', 'C', 1, 0, 0, 0, call, 0, 0}), "mallory");
        ASSERT_TRUE(game->heard("invited by mallory"));
        Ref<SysError> error;
        ASSERT_TRUE(bob->acceptCallID(call, &error));
        ASSERT_TRUE(game->heard("started mallory"));
        // The other side stops while this side does.
        std::thread remote([&] {
            bob->receivedData(SysData(std::vector<std::uint8_t>{'V', 'C', 4, 0, 0, 0, call, 0, 0}), "mallory");
        });
        bob->stopVoiceChatWithParticipantID("mallory");
        remote.join();
        ASSERT_TRUE(game->heard("stopped mallory"));
    }
}
