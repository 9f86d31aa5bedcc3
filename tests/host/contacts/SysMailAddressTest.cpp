/*
 * Checks the free functions that take mail addresses and phone numbers apart and put them together
 * again. Mailbox text is split into a bare address and a display name, either of which may be
 * missing, and equality is decided on the bare address. Phone text is first reduced to the
 * characters one can dial and then laid out by its length and country prefix.
 */
#include "ludora/host/contacts/SysMailAddress.h"
#include "ludora/host/contacts/SysPhoneNumber.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

TEST(SysMailAddress, TakesMailboxTextsApart) {
    struct Case {
        const char* text;
        std::optional<std::string> bare;
        std::optional<std::string> name;
    };
    // The name may stand before the angle brackets, quoted or not, or after the address in
    // parentheses, which may nest. Text without an @ counts as an address of its own, and "Ada <"
    // has a name but no address.
    const Case cases[] = {
        {"ada@example.org", "ada@example.org", std::nullopt},
        {"  Ada Lovelace <ada@example.org> ", "ada@example.org", "Ada Lovelace"},
        {"\"Lovelace, Ada \\\"A\\\"\" <ada@example.org>", "ada@example.org", "Lovelace, Ada \"A\""},
        {"ada@example.org (Countess (of) Lovelace)", "ada@example.org", "Countess (of) Lovelace"},
        {"<ada@example.org>", "ada@example.org", std::nullopt},
        {"babbage", "babbage", std::nullopt},
        {"   ", std::nullopt, std::nullopt},
        {"Ada <", std::nullopt, "Ada"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SysMailAddressBare(c.text), c.bare) << c.text;
        EXPECT_EQ(SysMailAddressDisplayName(c.text), c.name) << c.text;
    }
}

TEST(SysMailAddress, PutsANameBeforeTheAddressAndComparesMailboxes) {
    // Quotes inside the name get a backslash, so the reader can tell them from the quotes around
    // it.
    EXPECT_EQ(SysMailAddressWithDisplayName("Ada \"A\" L.", "ada@example.org"),
              "\"Ada \\\"A\\\" L.\" <ada@example.org>");
    EXPECT_EQ(SysMailAddressWithDisplayName("", "ada@example.org"), "ada@example.org");
    auto quoted = SysMailAddressWithDisplayName("Lovelace, Ada", "ada@example.org");
    EXPECT_EQ(SysMailAddressDisplayName(quoted), "Lovelace, Ada") << "the quoted form reads back";
    EXPECT_EQ(SysMailAddressBare(quoted), "ada@example.org");

    EXPECT_TRUE(SysMailAddressesAreEqual("Ada <ADA@example.org>", "ada@example.org (A)"));
    EXPECT_TRUE(SysMailAddressesAreEqual("Babbage", "babbage")) << "nicknames compare too";
    EXPECT_FALSE(SysMailAddressesAreEqual("ada@example.org", "ada@example.com"));
    // Without an address on either side there is nothing to match, so two empty texts are not
    // equal.
    EXPECT_FALSE(SysMailAddressesAreEqual("", ""));
}

TEST(SysPhoneNumber, UnformatsToDiallingCharactersAndFormatsKnownForms) {
    // Spaces, brackets, dashes, dots and letters go; the plus, digits and # stay.
    EXPECT_EQ(SysPhoneNumberUnformatted("+1 (555) 010-0199 ext. #2"), "+15550100199#2");
    // Seven digits become 3-4 and ten become (3) 3-4. The trunk zero in "(0)20" is a digit like
    // any other and stays. Text of no known form gives none instead of a guess.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"5550100", "555-0100"},
        {"555.010.0199", "(555) 010-0199"},
        {"1-555-010-0199", "1 (555) 010-0199"},
        {"+44 (0)20 7946 0958", "+44 020 7946 0958"},
        {"+442079460958", "+44 20 7946 0958"},
        {"+1 555 010 0199", "+1 (555) 010-0199"},
        {"12345", std::nullopt},
        {"*21#", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, formatted] : cases)
        EXPECT_EQ(SysPhoneNumberFormatted(text), formatted) << text;
}

} // namespace
} // namespace ludora
