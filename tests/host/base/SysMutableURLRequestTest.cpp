/*
 * Checks how requests and responses hold header fields. Names match whatever their case, and a
 * request refuses a name or value that could end a header line early. A refused call returns false
 * and leaves the stored fields as they were.
 */
#include "ludora/host/base/SysMutableURLRequest.h"
#include "ludora/host/base/SysHTTPURLResponse.h"

#include <gtest/gtest.h>

using namespace ludora;

TEST(SysMutableURLRequest, SettingAFieldReplacesItWhateverTheCase) {
    SysMutableURLRequest request("https://a.example/");
    EXPECT_TRUE(request.setValueForHTTPHeaderField("one", "X-LD-Test"));
    EXPECT_TRUE(request.setValueForHTTPHeaderField("two", "x-ld-test"));
    ASSERT_EQ(request.allHTTPHeaderFields().size(), 1u);
    // The later call replaces the name's spelling as well as the value.
    EXPECT_EQ(request.allHTTPHeaderFields().begin()->first, "x-ld-test");
    EXPECT_EQ(request.valueForHTTPHeaderField("X-Ld-TEST"), "two");
    request.removeHTTPHeaderField("X-LD-TEST");
    EXPECT_FALSE(request.valueForHTTPHeaderField("x-ld-test"));
}

TEST(SysMutableURLRequest, RefusesWhatWouldBreakTheHeaderBlock) {
    SysMutableURLRequest request("https://a.example/");
    ASSERT_TRUE(request.setValueForHTTPHeaderField("good", "x-ld-token"));
    // Each pair is value first, then field name, as the setter takes them. The explicit lengths 3
    // and 2 keep the NUL bytes, where a conversion from a plain literal would stop.
    const std::pair<std::string, std::string> refused[] = {
        {"a\r\nx-other: 1", "x-ld-token"},
        {"a\nb", "x-ld-token"},
        {std::string("a\0b", 3), "x-ld-token"},
        {"v", "x-ld\r\nx: 1"},
        {"v", "bad name"},
        {"v", "colon:"},
        {"v", ""},
        {"v", std::string("a\0", 2)},
    };
    for (const auto& [value, field] : refused)
        EXPECT_FALSE(request.setValueForHTTPHeaderField(value, field)) << field;
    // Three refused values were aimed at this very field, so it must still hold the first one.
    EXPECT_EQ(request.valueForHTTPHeaderField("x-ld-token"), "good");
    EXPECT_EQ(request.allHTTPHeaderFields().size(), 1u);
    // Only an empty name is refused; an empty value is a valid field.
    EXPECT_TRUE(request.setValueForHTTPHeaderField("", "x-empty"));
    EXPECT_TRUE(request.setValueForHTTPHeaderField("tab\tinside", "x-tab"));
}

TEST(SysHTTPURLResponse, ReadsFieldsWhateverTheCase) {
    SysHTTPURLResponse response("https://a.example/", 200, {{"cache-control", "max-age=5"}});
    EXPECT_EQ(response.valueForHTTPHeaderField("Cache-Control"), "max-age=5");
    EXPECT_FALSE(response.valueForHTTPHeaderField("Expires"));
    EXPECT_EQ(response.statusCode(), 200);
}
