/*
 * Checks fonts, font file registration and multi-line layouts, from the measured lines down to the
 * pixels drawn. layout() builds a layout in one face with a width and a break mode; tests then set
 * limits or a truncation symbol and read back lines, runs or the displayed text. Here y grows
 * downwards and ranges count characters. To check the drawing, a layout goes onto a fresh canvas
 * and inkOf() or a loop over the pixels counts the ink. The registration and emoji tests skip
 * themselves when the face they need is absent.
 */
#include "host/draw/DwTestSupport.h"

#include "ludora/host/text/TyFontManager.h"
#include "ludora/host/text/TyFontTable.h"
#include "ludora/host/text/TyLayout.h"

#include "support/TemporaryFolder.h"

#include <filesystem>
#include <thread>

using namespace ludora;
using namespace ludora::test;

namespace {

Ref<TyLayout> layout(const std::string& text, double width = DwUnlimitedWidth,
                     TyLineBreakMode mode = TyLineBreakMode::wordWrap) {
    auto result = make<TyLayout>(text, TyFont::fontWithName("Georgia", 17));
    result->setWidth(width);
    result->setLineBreakMode(mode);
    return result;
}

bool endsWith(const std::string& text, const std::string& end) {
    // The size check has to come first: with a shorter text the unsigned subtraction would wrap,
    // and compare() throws when its start is past the end.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// Counts the pixels that are not transparent, and those whose colour is not grey.
std::pair<int, int> inkOf(const Ref<DwImage>& image) {
    int ink = 0, coloured = 0;
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x) {
            DwColor c = image->pixelAt(x, y);
            if (c.alpha > 0.3) {
                ++ink;
                if (std::fabs(c.red - c.green) > 0.2 || std::fabs(c.green - c.blue) > 0.2)
                    ++coloured;
            }
        }
    return {ink, coloured};
}

} // namespace

TEST(TyFont, FacesComeFromTheTableAndUnknownNamesGiveNone) {
    auto serif = TyFont::fontWithName("Georgia-Bold", 13.5);
    ASSERT_TRUE(serif);
    EXPECT_EQ(serif->fontName(), "Georgia-Bold");
    EXPECT_EQ(serif->pointSize(), 13.5);
    EXPECT_EQ(serif->weight(), 700);
    EXPECT_GT(serif->ascender(), 5);
    EXPECT_LT(serif->descender(), 0);
    // The descender is negative, so subtracting it adds its depth: 15, -4 and 1 give 15 + 4 + 1 =
    // 20.
    EXPECT_NEAR(serif->lineHeight(), serif->ascender() - serif->descender() + serif->leading(), 1e-9);
    EXPECT_NEAR(serif->fontWithSize(27)->ascender(), 2 * serif->ascender(), 0.5) << "metrics follow the size";
    EXPECT_TRUE(TyFont::systemFont(12));
    EXPECT_EQ(TyFont::boldSystemFont(12)->weight(), 700);
    EXPECT_FALSE(TyFont::fontWithName("NoSuchFace-Regular", 12));
    EXPECT_FALSE(TyFont::fontWithName("Vellant-Regular", 12)) << "the display face answers only while registered";
    EXPECT_FALSE(TyFontTable::familyInstalled("No Such Family"));
}

TEST(TyFontManager, RegisteredFilesAnswerUntilUnregistered) {
    TemporaryFolder folder;
    const char* source = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!std::filesystem::exists(source))
        GTEST_SKIP() << "the fallback face package is not installed";
    auto path = folder.path() / "Private.ttf";
    // The copy gives the test a path of its own, so registering and unregistering it does not
    // involve the installed file's path.
    std::filesystem::copy_file(source, path);
    Ref<SysError> error;
    ASSERT_TRUE(TyFontManager::registerFontFile(path.string(), &error));
    std::vector<std::string> families = TyFontManager::familiesOfFile(path.string());
    ASSERT_FALSE(families.empty());
    // This font is made while the file is registered and kept past its removal, to show below that
    // unregistering stops new look-ups but not fonts already held.
    auto font = TyFont::fontWithName(families.front(), 20);
    ASSERT_TRUE(font);
    EXPECT_TRUE(TyFontManager::unregisterFontFile(path.string()));
    EXPECT_FALSE(TyFontManager::unregisterFontFile(path.string()));
    EXPECT_FALSE(TyFont::fontWithName(families.front(), 20)) << "gone for new look-ups";

    auto context = canvas(200, 40);
    auto text = make<TyLayout>("Still here", font);
    text->drawInContext(*context, {0, 0});
    EXPECT_GT(inkOf(context->makeImage()).first, 50) << "a font made before keeps drawing";

    auto junk = folder.path() / "junk.ttf";
    std::FILE* file = std::fopen(junk.c_str(), "w");
    std::fputs("not a font", file);
    std::fclose(file);
    EXPECT_FALSE(TyFontManager::registerFontFile(junk.string(), &error));
    EXPECT_TRUE(error);
    EXPECT_FALSE(TyFontManager::registerFontFile((folder.path() / "missing.ttf").string()));
}

TEST(TyLayout, WidthGrowsWithTheText) {
    std::string text = "The quick brown fox jumps over the lazy dog";
    double previous = 0;
    for (std::size_t length = 1; length <= text.size(); ++length) {
        double width = layout(text.substr(0, length))->width();
        // Equal widths are allowed, because a prefix that ends in a space need not measure wider.
        EXPECT_GE(width, previous) << length;
        previous = width;
    }
    EXPECT_GT(previous, 200);
    // The height is compared with the same layout's own, so this asks in effect just for a width
    // of zero.
    EXPECT_EQ(layout("")->size(), (DwSize{0, layout("")->size().height}));
}

TEST(TyLayout, ParagraphsBreakWithinTheWidthAndCoverTheText) {
    std::string text = "A paragraph that needs several lines to hold all of its words.\nAnd a second one.";
    auto paragraph = layout(text, 120);
    // This refers into paragraph, which has to outlive it; lines[0] is used again near the end of
    // the test.
    const auto& lines = paragraph->lines();
    ASSERT_GE(lines.size(), 4u);
    // Each line has to start where the one before ended, and the last must end where the text
    // does, so no character, the newline included, is dropped or counted twice.
    std::size_t next = 0;
    double previousBaseline = -1;
    for (const TyLayoutLine& line : lines) {
        EXPECT_LE(line.frame.size.width, 120.5);
        EXPECT_EQ(line.range.location, next) << "ranges follow each other";
        next = line.range.location + line.range.length;
        EXPECT_GT(line.baseline, previousBaseline) << "lines go down";
        previousBaseline = line.baseline;
        EXPECT_NEAR(line.ascent + line.descent, line.frame.size.height, 0.01);
    }
    EXPECT_EQ(next, text.size()) << "plain ASCII: characters are bytes";
    EXPECT_GT(paragraph->ascent(), 0);

    auto limited = layout(text, 120);
    limited->setMaximumNumberOfLines(2);
    EXPECT_EQ(limited->lines().size(), 2u);
    EXPECT_TRUE(limited->isTruncated());
    auto low = layout(text, 120);
    low->setHeight(lines[0].frame.maxY() + 1);
    EXPECT_EQ(low->lines().size(), 1u) << "only what fits the height";
}

TEST(TyLayout, TruncationEndsWithTheSymbol) {
    // A maximum of 0 sets no line limit. A later paragraph such as "Second" may then follow the
    // cut one, so just the first line has to end in the symbol. With the limit of 2, the third
    // paragraph is dropped and the symbol has to close the whole displayed text.
    struct Case {
        std::string text, symbol;
        double width;
        int maximumLines;
    };
    std::vector<Case> cases = {
        {"“A very long quoted alias that cannot fit”", "…”", 120, 0},
        {"Shortened", "...", 40, 0},
        {"First paragraph is long enough to be cut\nSecond", "»", 90, 0},
        {"One line a paragraph\nin the truncating modes\nso the third is dropped", "…", 300, 2},
        {"שלום עולם, זהו טקסט ארוך מאוד מימין לשמאל", "…", 80, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        auto cut = layout(test.text, test.width, TyLineBreakMode::truncateTail);
        cut->setTruncationSymbol(test.symbol);
        cut->setMaximumNumberOfLines(test.maximumLines);
        EXPECT_TRUE(cut->isTruncated());
        std::string shown = cut->displayedText();
        // Without a newline find() returns npos, and substr() then yields the whole text.
        std::string firstLine = shown.substr(0, shown.find('\n'));
        EXPECT_TRUE(endsWith(test.maximumLines ? shown : firstLine, test.symbol)) << shown;
        for (const TyLayoutLine& line : cut->lines())
            EXPECT_LE(line.frame.size.width, test.width + 0.5);
        if (test.maximumLines) {
            EXPECT_EQ(int(cut->lines().size()), test.maximumLines);
        }
    }
    auto fits = layout("Fits", 200, TyLineBreakMode::truncateTail);
    EXPECT_FALSE(fits->isTruncated());
    EXPECT_EQ(fits->displayedText(), "Fits");
}

TEST(TyLayout, RightToLeftTextRunsRightToLeftAndAlignsRight) {
    auto hebrew = layout("שלום", 200);
    ASSERT_EQ(hebrew->lines().size(), 1u);
    const TyLayoutLine& line = hebrew->lines().front();
    ASSERT_FALSE(line.runs.empty());
    EXPECT_TRUE(line.runs.front().rightToLeft);
    // Each of these letters takes two bytes in UTF-8, so a byte count would be 8.
    EXPECT_EQ(line.range, (TyRange{0, 4})) << "ranges count characters, not bytes";
    EXPECT_GT(line.frame.origin.x, 100) << "natural alignment puts it at the right";
    auto mixed = layout("Player مرحبا 42", 300);
    EXPECT_GE(mixed->lines().front().runs.size(), 2u);
}

TEST(TyLayout, EmojiRunsReportTheColourFaceAndDrawInColour) {
    auto text = layout("Go 😀🎉", DwUnlimitedWidth);
    bool emoji = false;
    for (const TyLayoutRun& run : text->lines().front().runs)
        emoji = emoji || run.fontName == "VantorColorEmoji";
    if (!TyFontTable::familyInstalled("Noto Color Emoji"))
        GTEST_SKIP() << "no colour emoji face installed";
    EXPECT_TRUE(emoji);
    auto context = canvas(120, 40, 2);
    context->setFillColor(DwColor::black());
    text->drawInContext(*context, {0, 0});
    EXPECT_GT(inkOf(context->makeImage()).second, 50) << "emoji keep their own colours";
}

TEST(TyLayout, DrawsInsideItsBoxFromTheTopLeft) {
    auto context = canvas(200, 100);
    context->setFillColor(blue);
    auto text = layout("Top left", 200);
    text->drawInContext(*context, {10, 5});
    auto image = context->makeImage();
    DwSize size = text->size();
    int inside = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            if (image->pixelAt(x, y).alpha < 0.3)
                continue;
            // The box is the layout's size placed at (10, 5), widened by about one unit each way
            // because smoothed edges can spill into the next pixel.
            bool in = x >= 9 && x <= 10 + size.width + 1 && y >= 4 && y <= 5 + size.height + 1;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(near(image->pixelAt(0, 0), none));
}

TEST(TyLayout, NoFontAndBadBytesDoNotFail) {
    auto text = make<TyLayout>(std::string("ok \xff\xfe bad"), nullptr);
    EXPECT_GT(text->width(), 0);
    auto context = canvas(100, 30);
    // Nothing is compared after this; the test passes if the draw returns without throwing or
    // crashing.
    text->drawInContext(*context, {0, 0});
}

TEST(TyLayout, ClipModeCutsAtTheWidthOnOneLine) {
    auto text = layout("WWWWWWWWWWWW and more", 40, TyLineBreakMode::clip);
    EXPECT_EQ(text->lines().size(), 1u);
    auto context = canvas(200, 40);
    text->drawInContext(*context, {10, 0});
    auto image = context->makeImage();
    // The clip starts at x = 10 and is 40 wide, so column 50 is the first outside it. The low
    // threshold of 0.1 makes faint edges count as well.
    int beyond = 0, within = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (image->pixelAt(x, y).alpha > 0.1)
                (x >= 50 ? beyond : within)++;
    EXPECT_GT(within, 30);
    EXPECT_EQ(beyond, 0);
}

TEST(TyLayout, ThreadsDrawTheSameImageAndTextAlike) {
    auto picture = orientedImage();
    auto font = TyFont::fontWithName("Georgia", 14);
    // The threads share just the picture and the font; each call makes its own context and layout.
    auto drawOnce = [&] {
        auto context = canvas(120, 40, 2);
        context->drawImage(picture, {0, 0, 40, 40});
        context->setFillColor(DwColor::black());
        make<TyLayout>("Same on every thread", font)->drawInContext(*context, {0, 10});
        return context->makeImage()->pngData();
    };
    std::string expected = drawOnce();
    // The vector is sized before the threads start, so its elements stay put and each thread
    // writes to its own. i is captured by value since the loop goes on changing it, and the joins
    // must come before the results are read.
    std::vector<std::string> results(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] { results[i] = drawOnce(); });
    for (auto& thread : threads)
        thread.join();
    for (const std::string& result : results)
        EXPECT_TRUE(result == expected);
}

TEST(TyFont, AFaceThatIsNotInstalledFallsBackAndStillDraws) {
    // Built directly, so the look-up that refuses unknown names is bypassed and the missing family
    // has to be replaced when metrics or glyphs are needed.
    auto missing = make<TyFont>("Missing-Face", "No Such Family At All", 400, false, 16);
    EXPECT_GT(missing->ascender(), 0);
    auto text = make<TyLayout>("Fallback", missing);
    EXPECT_GT(text->width(), 20);
    auto context = canvas(120, 30);
    text->drawInContext(*context, {0, 0});
    EXPECT_GT(inkOf(context->makeImage()).first, 30);
    auto huge = make<TyLayout>("Big", TyFont::systemFont(1e9));
    EXPECT_GT(huge->width(), 0) << "sizes are clamped, not overflowed";
}

// Names from other players are outside bytes. Where Pango breaks the cut last line into
// lines of its own (separators other than a newline, bytes that are not UTF-8, NULs), the
// tail truncation must still end, keep its line limit and say it cut.
TEST(TyLayout, TailTruncationOfOddTextEnds) {
    // Lengths are given where the text holds NULs, since the constructor from a plain literal
    // would stop at the first one: 21 bytes here, 25 in the third. The first literal is split
    // before "cn" because \x takes in as many hex digits as follow and would swallow the c.
    const std::string texts[] = {
        std::string("M\u2028\x97\x91"
                    "cn\xcd\0\0\0\x92\0e\0\0\n(sc",
                    21),
        std::string("one\u2028two\u2029three\rfour\nfive"),
        std::string("a\0b\0c\0d\0e\0f\0g\0h\nnext line", 25),
    };
    for (const auto& text : texts) {
        for (int maximum : {1, 2}) {
            auto l = make<TyLayout>(text, TyFont::systemFont(13));
            l->setWidth(62);
            l->setLineBreakMode(TyLineBreakMode::truncateTail);
            l->setMaximumNumberOfLines(maximum);
            l->setAlignment(TyTextAlignment::justified);
            // Fewer lines than the limit are accepted, but in all six pairs of text and limit
            // something is left out, so each has to report truncation and still have a width.
            EXPECT_LE(l->lines().size(), std::size_t(maximum));
            EXPECT_TRUE(l->isTruncated()) << maximum;
            EXPECT_GT(l->size().width, 0);
        }
    }
}
