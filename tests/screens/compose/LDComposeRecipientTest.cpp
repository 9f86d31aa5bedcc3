/*
 * Checks how typed text, contact cards and players become recipients, and how recipients are
 * compared, labelled and printed. The generator tests go through the contact store: a Contacts
 * object writes the cards to the device folder, and composeGenerator() supplies a generator that
 * looks them up. That object has to stay in scope for as long as lookups are made, because its
 * destructor deletes the folder. The recipient tests need no store and build their persons and
 * players in memory.
 */
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/compose/LDComposePlayerRecipient.h"
#include "ludora/screens/compose/LDRecipientGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ludora {
namespace {

/// The device's contacts for one test: the cards given, or no contacts folder at all (a store that
/// cannot be opened).
class Contacts {
public:
    // Clears the folder first, so cards left by an interrupted run cannot leak in. With nullopt
    // the folder stays absent, which differs from an empty string: that would still create the
    // folder and a file.
    explicit Contacts(std::optional<std::string> cards) {
        std::filesystem::remove_all(folder());
        if (!cards)
            return;
        std::filesystem::create_directories(folder());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the cards are complete before the constructor returns.
        std::ofstream(folder() / "cards.vcf") << *cards;
    }
    ~Contacts() { std::filesystem::remove_all(folder()); }
    static std::filesystem::path folder() { return SysDeviceFolder() / "Contacts"; }
};

// Order matters: Ada's card is expected as record 1, and her second address has identifier 1. The
// two Sams share a name and differ in their first telephone, WORK against CELL, which decides
// their order in the search test.
constexpr const char* kCards = "BEGIN:VCARD\nN:Lovelace;Ada\nEMAIL:ada@example.org\nEMAIL:countess@example.org\n"
                               "TEL;TYPE=HOME:5550100\nEND:VCARD\n"
                               "BEGIN:VCARD\nN:Smith;Sam\nEMAIL:sam@home.example.org\nTEL;TYPE=WORK:5550101\n"
                               "TEL;TYPE=HOME:5550102\nEND:VCARD\n"
                               "BEGIN:VCARD\nN:Smith;Sam\nEMAIL:sam@work.example.org\nTEL;TYPE=CELL:5550103\n"
                               "END:VCARD\n"
                               "BEGIN:VCARD\nN:Babbage;Charles\nEMAIL:charles@example.org\nEND:VCARD\n";

// The search types say which fields of a contact are matched, the generated types what typed text
// may become: an e-mail address or an instant message nickname. Without the second list
// recipientWithAddress() gives nothing.
Ref<LDRecipientGenerator> composeGenerator() {
    auto generator = make<LDRecipientGenerator>();
    generator->setSearchContactPropertyTypes(
        {SysContactProperty::email, SysContactProperty::firstName, SysContactProperty::lastName});
    generator->setGenerateContactPropertyTypes(
        std::vector{SysContactProperty::email, SysContactProperty::instantMessage});
    return generator;
}

TEST(LDRecipientGenerator, TypedTextBecomesAnAddressWithItsPersonOrANickname) {
    Contacts contacts(kCards);
    auto generator = composeGenerator();

    // Typed with a capital C, the address still finds Ada's card, and the recipient takes over the
    // spelling stored there.
    auto known = generator->recipientWithAddress("Countess@example.org");
    ASSERT_TRUE(known);
    EXPECT_TRUE(known->isEmail());
    ASSERT_TRUE(known->record());
    EXPECT_EQ(known->recordID(), 1);
    EXPECT_EQ(known->identifier(), 1);
    EXPECT_EQ(known->address(), "countess@example.org") << "the person's value";
    EXPECT_EQ(known->displayString(), "Ada Lovelace");
    EXPECT_EQ(known->commentedAddress(), "\"Ada Lovelace\" <countess@example.org>");

    // No card has this address, so the name is taken from the typed text, the person is null and
    // the identifier is -1.
    auto unknown = generator->recipientWithAddress("Grace Hopper <grace@example.org>");
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->record());
    EXPECT_EQ(unknown->identifier(), -1);
    EXPECT_EQ(unknown->address(), "grace@example.org");
    EXPECT_EQ(unknown->displayString(), "Grace Hopper");
    EXPECT_EQ(unknown->commentedAddress(), "\"Grace Hopper\" <grace@example.org>");

    // Babbage is a last name on one of the cards, yet typed text without an address form becomes a
    // nickname and is not replaced by that person's e-mail.
    auto nickname = generator->recipientWithAddress("Babbage");
    ASSERT_TRUE(nickname);
    EXPECT_EQ(nickname->property(), SysContactProperty::instantMessage);
    EXPECT_EQ(nickname->displayString(), "Babbage");

    auto plain = make<LDRecipientGenerator>();
    plain->setSearchContactPropertyTypes({SysContactProperty::email, SysContactProperty::instantMessage});
    EXPECT_FALSE(plain->recipientWithAddress("ada@example.org")) << "without a generated list, nothing";
}

TEST(LDRecipientGenerator, AnAddressIsKeptWhenTheContactsCannotBeOpened) {
    Contacts none(std::nullopt);
    // Confirms the precondition: a store that opened with no cards would take a different path
    // from one that cannot be opened.
    ASSERT_FALSE(SysContactStore::open());
    auto recipient = composeGenerator()->recipientWithAddress("ada@example.org");
    ASSERT_TRUE(recipient) << "the typed address must not vanish";
    EXPECT_TRUE(recipient->isEmail());
    EXPECT_FALSE(recipient->record());
    EXPECT_EQ(recipient->address(), "ada@example.org");
    EXPECT_TRUE(composeGenerator()->resultsForText("ada").empty());
}

TEST(LDComposeRecipient, EqualityFollowsPropertyAndMailbox) {
    auto email = [](std::string address) {
        return LDComposeRecipient::recipientWithPropertyAddress(SysContactProperty::email, std::move(address));
    };
    // The two differ in the name before the brackets and in letter case; neither counts for e-mail
    // equality. The hash must ignore the same things.
    auto a = email("Ada <ADA@example.org>"), b = email("ada@example.org");
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash()) << "equal recipients hash alike";
    EXPECT_FALSE(a->isEqual(
        *LDComposeRecipient::recipientWithPropertyAddress(SysContactProperty::instantMessage, "ada@example.org")));

    // With neither a person nor a typed address, both texts fall back to a placeholder. Comparing
    // by that placeholder would make all such recipients equal, so equality falls back to
    // identity.
    auto nobody = LDComposeRecipient::recipientWithRecordPropertyIdentifier(nullptr, SysContactProperty::email, 3);
    EXPECT_EQ(nobody->address(), "(No name)");
    EXPECT_EQ(nobody->displayString(), "(No name)");
    EXPECT_FALSE(nobody->commentedAddress());
    EXPECT_TRUE(nobody->isEqual(*nobody));
    EXPECT_FALSE(nobody->isEqual(
        *LDComposeRecipient::recipientWithRecordPropertyIdentifier(nullptr, SysContactProperty::email, 3)))
        << "without a stored address a recipient equals only itself";

    // Builds a new player on each call, so equality below cannot come from sharing one object.
    // Unlike mailboxes, aliases are compared with their letter case.
    auto player = [](std::string alias) {
        auto player = make<LDPlayer>();
        player->setAlias(alias);
        return LDComposePlayerRecipient::recipientWithPlayer(player);
    };
    auto first = player("Babbage"), second = player("Babbage");
    EXPECT_TRUE(first->isEqual(*second)) << "players are one recipient by alias";
    EXPECT_FALSE(first->isEqual(*player("babbage")));
    EXPECT_FALSE(first->isEqual(
        *LDComposeRecipient::recipientWithPropertyAddress(SysContactProperty::instantMessage, "Babbage")));
    EXPECT_EQ(first->property(), SysContactProperty::none);
    EXPECT_EQ(first->identifier(), 0);
    EXPECT_EQ(first->address(), "Babbage");
    EXPECT_EQ(LDComposePlayerRecipient::recipientWithPlayer(make<LDPlayer>())->displayString(), "(No name)");
    // Null entries are skipped, and the rest keep their order: three entries give two addresses.
    EXPECT_EQ(composeRecipientAddresses({first, nullptr, b}), (std::vector<std::string>{"Babbage", "ada@example.org"}));
}

TEST(LDComposeRecipient, PersonValuesLabelsAndIdentifiers) {
    auto person = make<SysContactPerson>();
    person->firstName = "Sam";
    // The telephone list is optional and must be created before anything is added to it.
    person->phones.emplace();
    person->phones->add("5550101", "label:work");
    // The identifier is kept for the lookups below. The work number added before it has identifier
    // 0, as the label found through 0 further down shows.
    std::int32_t mobile = person->phones->add("+1 555 010 0103", SysContactMobileLabel);

    // Address and label treat -1 differently: the address falls back to the first telephone, while
    // the label needs an entry with exactly that identifier.
    auto first = LDComposeRecipient::recipientWithRecordPropertyIdentifier(person, SysContactProperty::phone, -1);
    EXPECT_EQ(first->recordID(), -1);
    EXPECT_EQ(first->address(), "555-0101") << "identifier -1 takes the first value, formatted";
    EXPECT_FALSE(first->label()) << "no entry has identifier -1";
    first->setIdentifier(mobile);
    EXPECT_EQ(first->identifier(), mobile);
    EXPECT_EQ(first->label(), "mobile");
    EXPECT_EQ(first->unlocalizedLabel(), SysContactMobileLabel);
    EXPECT_EQ(first->address(), "+1 (555) 010-0103");
    EXPECT_EQ(first->_unformattedAddress(), "+15550100103");
    first->setIdentifier(42);
    EXPECT_EQ(first->identifier(), mobile) << "an identifier the person lacks is ignored";

    auto typed = LDComposeRecipient::recipientWithPropertyAddress(SysContactProperty::phone, "555 0101");
    // Attaches a person to a recipient that began as plain typed text. Identifier 0 picks the work
    // number, which supplies the label.
    typed->setRecordRecordIDIdentifier(person, 7, 0);
    EXPECT_EQ(typed->recordID(), 7);
    EXPECT_EQ(typed->label(), "work");
    // The person already attached wins, so the record identifier stays 7 and 8 is dropped.
    typed->setRecordRecordIDIdentifier(make<SysContactPerson>(), 8, 0);
    EXPECT_EQ(typed->recordID(), 7) << "a recipient keeps its first person";
}

TEST(LDRecipientGenerator, SearchResultsKeepNameOrderAndPutAMobileFirstAmongNamesakes) {
    Contacts contacts(kCards);
    auto generator = composeGenerator();
    std::vector<std::string> found;
    // Matches by name carry no label, so the dash keeps them apart from e-mail matches in the
    // combined text.
    for (const auto& recipient : generator->resultsForText("s"))
        found.push_back(recipient->address() + " " + recipient->unlocalizedLabel().value_or("-"));
    // E-mail: the two Sams, the one whose entry with the recipient's value identifier (0) is a
    // mobile telephone first; then both by first and by last name (no values: "(No name)").
    ASSERT_EQ(found.size(), 6u);
    // Both Sams match with e-mail identifier 0. Telephone 0 is WORK on the first card and CELL on
    // the second, so the second card moves ahead although it comes later in the file.
    EXPECT_EQ(found[0], "sam@work.example.org label:other");
    EXPECT_EQ(found[1], "sam@home.example.org label:other");
    EXPECT_EQ(found[2], "(No name) -");
    EXPECT_EQ(generator->resultsForText("ada").size(), 2u) << "by e-mail and by first name";
    EXPECT_EQ(generator->resultsForText("ada")[0]->address(), "ada@example.org");
}

} // namespace
} // namespace ludora
