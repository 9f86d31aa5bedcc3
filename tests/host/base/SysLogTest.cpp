/*
 * Captures what the log hands its sink and checks that line breaks inside one message cannot split
 * it into several lines.
 */
#include "ludora/host/base/SysLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ludora;

TEST(SysLog, EachCallIsOneLine) {
    std::vector<std::string> lines;
    SysLog::setSink([&](std::string_view line) { lines.emplace_back(line); });
    SysLog::write("first\nforged line\r\n");
    SysLog::setSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    // The carriage return and the line feed each become a space, hence two spaces at the end.
    EXPECT_EQ(lines[0], "first forged line  ");
}
