/*
 * Pins down how a text buffer counts in UTF-8 bytes while it moves and deletes by whole visible
 * characters. The tests build small buffers, make a few moves or edits, and compare carets and
 * ranges with byte offsets worked out by hand. Ranges are written as start and length, not start
 * and end. A buffer built from a text has its caret at the end, so tests that need another place
 * move it first.
 */
#include "ludora/host/ui/SysTextBuffer.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

// "e" with a combining acute, a flag (two regional indicators), a family emoji joined by ZWJ.
const std::string accented = "e\u0301";
const std::string flag = "\U0001F1EB\U0001F1F7";
const std::string family = "\U0001F469\u200D\U0001F467";

TEST(SysTextBuffer, CaretMovesOverWholeCharacters) {
    SysTextBuffer b("a" + accented + flag + family + "z");
    b.moveToStart();
    std::vector<std::size_t> stops{b.caret()};
    while (b.moveRight())
        stops.push_back(b.caret());
    // In bytes: "a" ends at 1, the accented letter takes 3 and ends at 4, the flag takes 8 and
    // ends at 12, the family takes 11 and ends at 23, and "z" ends at 24.
    std::size_t a = 1, e = a + accented.size(), f = e + flag.size(), m = f + family.size();
    EXPECT_EQ(stops, (std::vector<std::size_t>{0, a, e, f, m, m + 1}));
    std::vector<std::size_t> back{b.caret()};
    while (b.moveLeft())
        back.push_back(b.caret());
    EXPECT_EQ(back, (std::vector<std::size_t>{m + 1, m, f, e, a, 0}));
    EXPECT_EQ(b.characterCount(), 5u);
}

TEST(SysTextBuffer, DeletingNeverSplitsACharacter) {
    SysTextBuffer b("x" + family + accented);
    // Takes away all 3 bytes of the accented letter; the next call takes the 11 bytes of the
    // family at once.
    EXPECT_TRUE(b.deleteBackward());
    EXPECT_EQ(b.text(), "x" + family);
    EXPECT_TRUE(b.deleteBackward());
    EXPECT_EQ(b.text(), "x");
    b.moveToStart();
    EXPECT_FALSE(b.deleteBackward()) << "nothing before the caret";
    EXPECT_TRUE(b.deleteForward());
    EXPECT_EQ(b.text(), "");
    EXPECT_FALSE(b.deleteForward());
}

TEST(SysTextBuffer, IndexesInsideACharacterAreMovedToItsStart) {
    SysTextBuffer b("a" + flag + "b");
    b.moveCaretTo(3); // inside the flag's first code point
    EXPECT_EQ(b.caret(), 1u);
    // The flag fills bytes 1 to 8, and this range runs from 2 up to 4. Its start goes back to 1
    // but its end goes forward to 9, which gives length 8.
    b.setSelectedRange({2, 2}); // from inside the flag to inside it
    EXPECT_EQ(b.selectedRange(), (SysTextRange{1, flag.size()}));
    EXPECT_EQ(b.selectedText(), flag);
    b.setSelectedRange({100, 5});
    EXPECT_EQ(b.selectedRange(), (SysTextRange{b.text().size(), 0})) << "clamped to the text";
}

TEST(SysTextBuffer, InvalidBytesBecomeReplacementCharacters) {
    SysTextBuffer b;
    // \xC3 needs a continuation byte but "(" follows, and \xF0\x9F is a four-byte sequence cut
    // short. The replacement character is EF BF BD, so the search for \xC3 cannot hit it by
    // chance.
    b.insertText("a\xC3(b\xF0\x9F");
    EXPECT_EQ(b.text().find('\xC3'), std::string::npos);
    EXPECT_EQ(b.text().substr(0, 1), "a");
    EXPECT_NE(b.text().find("\uFFFD"), std::string::npos);
    EXPECT_EQ(SysTextBuffer::validUTF8(b.text()), b.text()) << "what it keeps is valid UTF-8";
}

TEST(SysTextBuffer, WordLineAndEndMoves) {
    struct Case {
        const char* what;
        std::size_t from;
        // A call through a member pointer cannot use default arguments, so the loop passes `false`
        // itself.
        bool (SysTextBuffer::*move)(bool);
        std::size_t expected;
    };
    // Offsets: "one" 0, "two" 4, comma 7, "three" 9, line break 14, "four" 15, "five" 20, end 24.
    const std::string text = "one two, three\nfour five";
    const Case cases[] = {
        {"word right from inside a word", 1, &SysTextBuffer::moveWordRight, 3},
        {"word right skips spaces and punctuation", 3, &SysTextBuffer::moveWordRight, 7},
        {"word right over a line break", 14, &SysTextBuffer::moveWordRight, 19},
        {"word left to the word's start", 11, &SysTextBuffer::moveWordLeft, 9},
        {"word left from a word's start", 9, &SysTextBuffer::moveWordLeft, 4},
        {"word left at the start", 0, &SysTextBuffer::moveWordLeft, 0},
        {"line start on the second line", 22, &SysTextBuffer::moveToLineStart, 15},
        {"line end on the first line", 2, &SysTextBuffer::moveToLineEnd, 14},
        {"line end of the last line", 16, &SysTextBuffer::moveToLineEnd, 24},
        {"start", 20, &SysTextBuffer::moveToStart, 0},
        {"end", 3, &SysTextBuffer::moveToEnd, 24},
    };
    for (const Case& c : cases) {
        SysTextBuffer b(text);
        b.moveCaretTo(c.from);
        (b.*c.move)(false);
        EXPECT_EQ(b.caret(), c.expected) << c.what;
        EXPECT_FALSE(b.hasSelection()) << c.what;
    }
}

TEST(SysTextBuffer, ShiftMovesExtendAndPlainMovesCollapse) {
    SysTextBuffer b("hello world");
    b.moveCaretTo(6);
    b.moveRight(true);
    // The caret goes from 7 to 11 while the anchor stays at 6.
    b.moveWordRight(true);
    EXPECT_EQ(b.selectedText(), "world");
    EXPECT_EQ(b.anchor(), 6u);
    b.moveToLineStart(true);
    EXPECT_EQ(b.selectedText(), "hello ") << "the caret crossed the anchor";
    // The caret is at 0 and the anchor at 6. An ordinary step right would land on 1, so 6 shows
    // that the selection collapsed instead.
    EXPECT_TRUE(b.moveRight());
    EXPECT_EQ(b.caret(), 6u) << "right collapses a selection to its end";
    b.setSelectedRange({2, 3});
    EXPECT_TRUE(b.moveLeft());
    EXPECT_EQ(b.caret(), 2u) << "left collapses a selection to its start";
}

TEST(SysTextBuffer, TypingReplacesTheSelection) {
    SysTextBuffer b("hello world");
    // Offset 8 is the "r" of "world", whose range is {6, 5}.
    b.setSelectedRange(b.wordRangeAt(8));
    EXPECT_EQ(b.selectedText(), "world");
    b.insertText("there");
    EXPECT_EQ(b.text(), "hello there");
    EXPECT_EQ(b.caret(), b.text().size());
    EXPECT_EQ(b.wordRangeAt(5), (SysTextRange{5, 0})) << "a space is in no word";
    b.selectAll();
    EXPECT_TRUE(b.deleteBackward());
    EXPECT_TRUE(b.empty());
}

} // namespace
} // namespace ludora
