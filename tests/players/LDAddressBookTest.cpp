#include "core/daemon/LDRequestTestSupport.h"

#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysLocale.h"
#include "ludora/players/LDAddressBook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ludora {
namespace {

Ref<LDPlayerEmailInternal> entry(std::optional<std::string> address) {
    auto record = LDPlayerEmailInternal::internalRepresentation();
    record->address = std::move(address);
    return record;
}

class LDAddressBookTest : public testing::Test {
protected:
    void SetUp() override {
        SysLocale::setPreferredLanguages({"en"});
        std::filesystem::create_directories(SysDeviceFolder() / "Contacts");
        std::ofstream(SysDeviceFolder() / "Contacts" / "people.vcf") << "BEGIN:VCARD\nN:;;\nEMAIL:ann@example.org\n"
                                                                     << "END:VCARD\n"
                                                                     << "BEGIN:VCARD\nN:Smith;;\n"
                                                                     << "EMAIL:Ann@Example.org\nEND:VCARD\n"
                                                                     << "BEGIN:VCARD\nN:Jones;Bo;\n"
                                                                     << "EMAIL:bo@example.org\nEND:VCARD\n";
    }
    void TearDown() override {
        std::filesystem::remove_all(SysDeviceFolder() / "Contacts");
        SysLocale::setPreferredLanguages({});
    }
};

TEST_F(LDAddressBookTest, FullNamesJoinTheNamesThatHaveText) {
    EXPECT_EQ(LDAddressBook::fullNameWithFirstNameLastName("Ada", "Lovelace"), "Ada Lovelace");
    EXPECT_EQ(LDAddressBook::fullNameWithFirstNameLastName("Ada", ""), "Ada");
    EXPECT_EQ(LDAddressBook::fullNameWithFirstNameLastName(std::nullopt, "Lovelace"), "Lovelace");
    EXPECT_FALSE(LDAddressBook::fullNameWithFirstNameLastName("", std::nullopt));
}

TEST_F(LDAddressBookTest, TheFirstNamedPersonWithAnAddressGivesTheNames) {
    int calls = 0;
    std::optional<std::string> first, last;
    make<LDAddressBook>()->acquireNamesForEmailAddressesCompletionHandler(
        {entry(std::nullopt), entry("ann@example.org")}, [&](const auto& f, const auto& l) {
            ++calls;
            first = f;
            last = l;
        });
    ASSERT_TRUE(LDRunMainUntil([&] { return calls == 1; }));
    EXPECT_FALSE(first);
    EXPECT_EQ(last, "Smith") << "the person without a name is passed over";
    LDRunMainFor(std::chrono::milliseconds(20));
    EXPECT_EQ(calls, 1);
}

TEST_F(LDAddressBookTest, NoAddressesAnswerAtOnceAndEntriesWithoutOneAnswerNothing) {
    int calls = 0;
    auto book = make<LDAddressBook>();
    book->acquireNamesForEmailAddressesCompletionHandler({}, [&](const auto& f, const auto& l) {
        ++calls;
        EXPECT_FALSE(f);
        EXPECT_FALSE(l);
    });
    EXPECT_EQ(calls, 1) << "on this thread, at once";
    book->acquireNamesForEmailAddressesCompletionHandler({entry(std::nullopt)},
                                                         [&](const auto&, const auto&) { ++calls; });
    book->acquireNamesForEmailAddressesCompletionHandler({entry("nobody@example.org")},
                                                         [&](const auto& f, const auto& l) {
                                                             ++calls;
                                                             EXPECT_FALSE(f);
                                                             EXPECT_FALSE(l);
                                                         });
    ASSERT_TRUE(LDRunMainUntil([&] { return calls == 2; }));
    LDRunMainFor(std::chrono::milliseconds(20));
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace ludora
