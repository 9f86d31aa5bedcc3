// The guide cannot drift from the code: each ```cpp block of docs/guide.md must be, line for line, the text
// between a pair of markers in this folder's sources (less the indentation they share), and each marked text
// must stand in the guide.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

Lines linesOf(const fs::path& file) {
    std::ifstream in(file);
    Lines lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string trimmed(const std::string& line) {
    auto begin = line.find_first_not_of(' ');
    return begin == std::string::npos ? "" : line.substr(begin);
}

/// The lines without the leading spaces that all of those with text share.
std::string dedented(const Lines& lines) {
    std::size_t shared = std::string::npos;
    for (const auto& line : lines)
        if (!trimmed(line).empty())
            shared = std::min(shared, line.find_first_not_of(' '));
    std::string text;
    for (const auto& line : lines)
        text += (line.size() >= shared ? line.substr(shared) : trimmed(line)) + "\n";
    return text;
}

const std::string beginMarker = "// guide-begin: ";
const std::string endMarker = "// guide-end";

/// The marked texts of the sources, by name; a fault of the markers is reported as a failure.
std::map<std::string, std::string> markedTexts(const fs::path& folder) {
    std::map<std::string, std::string> texts;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".cpp")
            continue;
        std::optional<std::string> name;
        Lines body;
        for (const auto& line : linesOf(entry.path())) {
            std::string text = trimmed(line);
            if (text.rfind(beginMarker, 0) == 0) {
                EXPECT_FALSE(name) << entry.path() << ": " << *name << " has no end";
                name = text.substr(beginMarker.size());
                body.clear();
            } else if (text == endMarker) {
                EXPECT_TRUE(name) << entry.path() << ": an end without a beginning";
                if (name) {
                    EXPECT_TRUE(texts.emplace(*name, dedented(body)).second) << "two blocks named " << *name;
                }
                name.reset();
            } else if (name) {
                body.push_back(line);
            }
        }
        EXPECT_FALSE(name) << entry.path() << ": " << *name << " has no end";
    }
    return texts;
}

std::vector<std::string> guideBlocks(const fs::path& guide) {
    std::vector<std::string> blocks;
    std::optional<Lines> block;
    for (const auto& line : linesOf(guide)) {
        if (!block && line == "```cpp") {
            block.emplace();
        } else if (block && line == "```") {
            blocks.push_back(dedented(*block));
            block.reset();
        } else if (block) {
            block->push_back(line);
        }
    }
    EXPECT_FALSE(block) << "a ```cpp block of the guide has no end";
    return blocks;
}

TEST(GuideText, EveryBlockOfTheGuideIsCodeThatTheTestsCompileAndRun) {
    const fs::path source = LUDORA_SOURCE_DIR;
    auto texts = markedTexts(source / "tests/guide");
    auto blocks = guideBlocks(source / "docs/guide.md");
    ASSERT_FALSE(texts.empty());
    ASSERT_FALSE(blocks.empty());
    for (const auto& block : blocks)
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const auto& text) { return text.second == block; }))
            << "this block of the guide is not in the tests' code:\n"
            << block;
    for (const auto& [name, text] : texts)
        EXPECT_NE(std::find(blocks.begin(), blocks.end(), text), blocks.end())
            << "the guide does not show the code of " << name << ":\n"
            << text;
}

} // namespace
