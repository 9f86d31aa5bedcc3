// The sound player: a file read into the output's format, played over what the output already plays
// and alone when nothing does, read back from the in-memory device; and file URLs.

#include "ludora/host/audio/SysAudioPlayer.h"
#include "ludora/host/audio/SysMemoryAudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

using namespace ludora;

namespace {

/// A 16-bit PCM WAVE file of interleaved samples.
void writeWave(const std::filesystem::path& path, int rate, int channels, const std::vector<std::int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    // Integers go out as they lie in memory, which gives the little-endian fields WAVE wants on a
    // little-endian host.
    auto u32 = [&](std::uint32_t v) {
        out.write(reinterpret_cast<const char*>(&v), 4);
    };
    auto u16 = [&](std::uint16_t v) {
        out.write(reinterpret_cast<const char*>(&v), 2);
    };
    // The samples of both channels are counted together, two bytes each: 2400 stereo frames are
    // 4800 samples, so 9600 bytes.
    auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 24000 Hz stereo gives 96000 and 4.
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(bytes));
}

/// Waits, a block at a time, until `done` holds or five seconds have gone.
template <class Done> bool eventually(Done done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tried before the clock, so one that already holds costs no sleep. It runs
    // again on each round, so a condition that also collects data must keep what it took.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Gives each test its own in-memory output, installed as the shared device, and a scratch folder.
class SysAudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("audio-player-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        device = make<SysMemoryAudioDevice>();
        SysAudioDevice::setShared(device);
    }
    void TearDown() override {
        // The shared device outlives the fixture, so it is unset here rather than left for the
        // next test.
        SysAudioDevice::setShared(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    Ref<SysMemoryAudioDevice> device;
};

TEST_F(SysAudioPlayerTest, AFileIsReadAsOneChannelAtTheOutputsRate) {
    // 24 kHz stereo: left at half scale, right silent.
    std::vector<std::int16_t> interleaved;
    for (int i = 0; i < 2400; ++i) {
        interleaved.push_back(16384);
        interleaved.push_back(0);
    }
    writeWave(folder / "tone.wav", 24000, 2, interleaved);
    auto url = SysURL::fileURLWithPath(folder / "tone.wav", false);
    ASSERT_TRUE(url);
    Ref<SysAudioPlayer> player = SysAudioPlayer::playerWithContentsOfURL(*url);
    ASSERT_TRUE(player);
    EXPECT_NEAR(player->duration(), 0.1, 0.001);
    // 0.1 s becomes about 4800 samples because the output runs at 48 kHz, twice the file's rate;
    // the tolerance allows for rounding at the ends.
    EXPECT_NEAR(static_cast<double>(player->samples().size()), 4800, 2);
    for (std::int16_t sample : player->samples())
        ASSERT_NEAR(sample, 8192, 2) << "the mean of both channels";

    // What is no sound file, or no file URL, gives no player.
    std::ofstream(folder / "text.wav") << "not a sound";
    EXPECT_FALSE(SysAudioPlayer::playerWithContentsOfURL(*SysURL::fileURLWithPath(folder / "text.wav", false)));
    EXPECT_FALSE(SysAudioPlayer::playerWithContentsOfURL(*SysURL::fileURLWithPath(folder / "missing.wav", false)));
    EXPECT_FALSE(SysAudioPlayer::playerWithContentsOfURL(*SysURL::parse("https://example.org/tone.wav")));
}

TEST_F(SysAudioPlayerTest, TheSoundPlaysAloneAndOverARunningSource) {
    // 1920 samples last 40 ms at 48 kHz, and the constant 3000 lets them be counted in the output.
    auto player = make<SysAudioPlayer>(std::vector<std::int16_t>(1920, 3000));
    ASSERT_TRUE(player->play());
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(eventually([&] { return !player->isPlaying(); }));
    std::vector<std::int16_t> played = device->takePlayed();
    // The device may have played more than the sound, so only the count of 3000s is exact.
    ASSERT_GE(played.size(), 1920u);
    EXPECT_EQ(std::count(played.begin(), played.end(), 3000), 1920) << "the whole sound, once";

    // Over voice, say: the sound is added to what the source gives, and the source goes on after it.
    device->startPlayback([](std::int16_t* samples, std::size_t count) { std::fill(samples, samples + count, 100); });
    // Output from the source must be seen first, so that the sound starts over a source already
    // running.
    ASSERT_TRUE(eventually([&] { return !device->takePlayed().empty(); }));
    player->play();
    ASSERT_TRUE(eventually([&] { return !player->isPlaying(); }));
    std::vector<std::int16_t> after;
    ASSERT_TRUE(eventually([&] {
        auto more = device->takePlayed();
        // Each call to the device yields only a part, so the parts are joined until over 960 bare
        // source samples, 20 ms, are in.
        after.insert(after.end(), more.begin(), more.end());
        return std::count(after.begin(), after.end(), 100) > 960;
    }));
    // Mixing is a plain sum, 3000 + 100, and the second play gives the whole sound again.
    EXPECT_EQ(std::count(after.begin(), after.end(), 3100), 1920);
    device->stopPlayback();

    // Stopped, or let go, the sound ends at once.
    player->play();
    player->stop();
    // Checked without waiting: stopping must take effect before the call returns.
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(make<SysAudioPlayer>(std::vector<std::int16_t>{})->play()) << "nothing to play";
}

TEST(SysURLFileTest, FileURLsEscapeWhatTheyMustAndGiveTheirPathBack) {
    auto url = SysURL::fileURLWithPath("/tmp/a b/Sprüche#1.aif", false);
    ASSERT_TRUE(url);
    // The ü becomes its two UTF-8 bytes, C3 BC, and # is escaped because it would otherwise begin
    // a fragment; slashes stay.
    EXPECT_EQ(url->absoluteString(), "file:///tmp/a%20b/Spr%C3%BCche%231.aif");
    EXPECT_EQ(url->scheme(), "file");
    EXPECT_EQ(url->filePath(), std::filesystem::path("/tmp/a b/Sprüche#1.aif"));
    // The flag marks a directory, which adds the closing slash.
    EXPECT_EQ(SysURL::fileURLWithPath("/tmp/sounds", true)->absoluteString(), "file:///tmp/sounds/");
    EXPECT_FALSE(SysURL::fileURLWithPath("relative/path.aif", false));
    EXPECT_FALSE(SysURL::fileURLWithPath("", false));
    // A file URL may name localhost and still give a path; another host or another scheme gives
    // none.
    EXPECT_EQ(SysURL::parse("file://localhost/x/y.wav")->filePath(), std::filesystem::path("/x/y.wav"));
    EXPECT_FALSE(SysURL::parse("file://elsewhere/x/y.wav")->filePath());
    EXPECT_FALSE(SysURL::parse("https://example.org/y.wav")->filePath());
}

} // namespace
