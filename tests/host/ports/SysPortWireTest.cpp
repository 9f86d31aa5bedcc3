/*
 * Checks the byte rules of the ports protocol without a daemon. One test feeds hand-made messages
 * to SysPortCheckMessage, each off by one detail; the other passes frames through a socket pair
 * and decodes the hello they carry.
 */
#include "ludora/host/ports/SysPortWire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

using namespace ludora;

namespace {

// Makes `fixed` bytes that the header size covers, followed by `outOfLine` bytes that it does not.
// The count goes to offset 24 whatever the sizes, so the two together must be at least 28.
std::vector<std::uint8_t> complexMessage(std::uint32_t count, std::size_t fixed, std::size_t outOfLine) {
    std::vector<std::uint8_t> bytes(fixed + outOfLine);
    SysPortStore32(bytes, 0, SysMsgBitsComplex | 0x13);
    SysPortStore32(bytes, 4, static_cast<std::uint32_t>(fixed));
    SysPortStore32(bytes, 24, count);
    return bytes;
}

TEST(SysPortWire, CheckMessageRefusesDescriptorsThatLeaveTheMessage) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool valid;
    };
    // One descriptor starting at 28 ends at 40, which is the fixed part; address, size and type
    // are at 28, 32 and 39. The address counts from the start of the `extra` bytes.
    auto ool = [](std::uint32_t address, std::uint32_t size, std::size_t extra) {
        auto bytes = complexMessage(1, 40, extra);
        SysPortStore32(bytes, 28, address);
        SysPortStore32(bytes, 32, size);
        bytes[39] = SysMsgOOLDescriptor;
        return bytes;
    };
    auto unknownType = complexMessage(1, 40, 0);
    unknownType[39] = 7;
    // With the complex bit cleared there are no descriptors, so nothing accounts for the 4 bytes
    // after the header.
    auto simpleWithTail = complexMessage(0, 24, 4);
    SysPortStore32(simpleWithTail, 0, 0x13);
    auto sizeBeyond = complexMessage(0, 28, 0);
    SysPortStore32(sizeBeyond, 4, 64);
    // With 8 extra bytes, 2 + 6 just fits and 3 + 6 = 9 does not. 0xFFFFFFFF + 2 would wrap to 1
    // in 32 bits and seem to fit. Two descriptors need 28 + 24 = 52 bytes, more than the 40 there.
    Case cases[] = {
        {"bytes exactly covered", ool(2, 6, 8), true},
        {"bytes one past the end", ool(3, 6, 8), false},
        {"address overflowing 32 bits", ool(0xFFFFFFFF, 2, 8), false},
        {"more descriptors than fit", complexMessage(2, 40, 0), false},
        {"unknown descriptor type", unknownType, false},
        {"simple message with out-of-line bytes", simpleWithTail, false},
        {"header size beyond the bytes", sizeBeyond, false},
        {"shorter than a header", std::vector<std::uint8_t>(23), false},
    };
    for (const Case& c : cases) {
        std::vector<SysPortDescriptorRef> descriptors;
        EXPECT_EQ(SysPortCheckMessage(c.bytes, descriptors), c.valid) << c.what;
    }
}

TEST(SysPortWire, FramesSurviveTheSocketAndBadFramingEndsTheStream) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    SysPortHello hello;
    hello.processID = 77;
    hello.identity = {"org.example", "1.0"};
    auto body = SysPortEncodeHello(hello);
    std::span<const std::uint8_t> parts[] = {body};
    ASSERT_TRUE(SysPortWriteFrame(pair[0], SysPortFrameKind::Hello, parts));
    SysPortFrame frame;
    ASSERT_TRUE(SysPortReadFrame(pair[1], frame));
    SysPortHello decoded;
    ASSERT_TRUE(SysPortDecodeHello(frame.body, decoded));
    EXPECT_EQ(decoded.processID, 77u);
    EXPECT_EQ(decoded.identity.bundleVersion, "1.0");
    // One byte short cuts into the last field, which makes the hello broken and not merely old.
    body.pop_back();
    EXPECT_FALSE(SysPortDecodeHello(body, decoded));
    // A hello of the older form, without the resource folder, is still whole; a folder is read when it comes.
    auto older = SysPortEncodeHello(hello);
    // An empty resource folder takes up exactly the last 4 bytes, so dropping them leaves a hello
    // that ends cleanly before that field.
    older.resize(older.size() - 4);
    EXPECT_TRUE(SysPortDecodeHello(older, decoded));
    hello.identity.resourceFolder = "/games/Racer.app";
    EXPECT_TRUE(SysPortDecodeHello(SysPortEncodeHello(hello), decoded));
    EXPECT_EQ(decoded.identity.resourceFolder, "/games/Racer.app");

    // Read as a little-endian word, the first four bytes announce 0x7FFFFFFF, or 2147483647. No
    // body follows and the writing end stays open, so the reader must refuse on the header alone;
    // waiting for the rest would block the test.
    std::uint8_t huge[8] = {0xFF, 0xFF, 0xFF, 0x7F, 2, 0, 0, 0};
    ASSERT_EQ(::write(pair[0], huge, sizeof huge), 8);
    EXPECT_FALSE(SysPortReadFrame(pair[1], frame));
    ::close(pair[0]);
    ::close(pair[1]);
}

} // namespace
