#include "ludora/host/contacts/SysContactStore.h"
#include "ludora/host/contacts/SysCompoundPredicate.h"
#include "ludora/host/contacts/SysContactEmailPredicate.h"
#include "ludora/host/contacts/SysContactSearchOperation.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ludora {
namespace {

constexpr const char* kCards = "BEGIN:VCARD\r\n"
                               "VERSION:3.0\r\n"
                               "N:Lovelace;Ada;;;\r\n"
                               "item1.EMAIL;TYPE=INTERNET:ada@example.org\r\n"
                               "EMAIL:countess@exam\r\n"
                               " ple.org\r\n"
                               "END:VCARD\r\n"
                               "BEGIN:VCARD\n"
                               "N:O\\;Brien;;\n"
                               "END:VCARD\n"
                               "BEGIN:VCARD\n"
                               "N:Unfinished;Card\n";

TEST(SysContactStore, ReadsNamesAndAddressesOfWholeCards) {
    auto people = SysContactStore::peopleFromVCards(kCards);
    ASSERT_EQ(people.size(), 2u) << "a card without END is dropped";
    EXPECT_EQ(people[0]->firstName, "Ada");
    EXPECT_EQ(people[0]->lastName, "Lovelace");
    EXPECT_EQ(people[0]->emails, (std::vector<std::string>{"ada@example.org", "countess@example.org"}));
    EXPECT_EQ(people[1]->lastName, "O;Brien");
    EXPECT_FALSE(people[1]->firstName);
    EXPECT_FALSE(people[1]->emails) << "no e-mail property differs from one without values";
}

TEST(SysContactStore, OpensTheCardFilesOfAFolderAndFailsWithoutOne) {
    test::TemporaryFolder folder;
    std::ofstream(folder.path() / "b.vcf") << "BEGIN:VCARD\nN:B;;\nEND:VCARD\n";
    std::ofstream(folder.path() / "a.vcf") << kCards;
    std::ofstream(folder.path() / "notes.txt") << "BEGIN:VCARD\nN:X;;\nEND:VCARD\n";
    auto store = SysContactStore::openFolder(folder.path());
    ASSERT_TRUE(store);
    ASSERT_EQ(store->people().size(), 3u);
    EXPECT_EQ(store->people()[2]->lastName, "B");
    Ref<SysError> error;
    EXPECT_FALSE(SysContactStore::openFolder(folder.path() / "missing", &error));
    EXPECT_TRUE(error);
}

class Batches : public SysContactSearchOperationDelegate {
public:
    std::vector<std::pair<std::size_t, bool>> seen;
    void searchOperationDidFindMatchesMoreComing(SysContactSearchOperation&,
                                                 const std::vector<Ref<SysContactPerson>>& matches,
                                                 bool moreComing) override {
        seen.emplace_back(matches.size(), moreComing);
    }
};

TEST(SysContactSearchOperation, DeliversMatchesInBatchesEndingWithALastOne) {
    std::vector<Ref<SysContactPerson>> people;
    for (std::size_t i = 0; i < SysContactSearchOperation::kBatchSize + 1; ++i) {
        auto person = make<SysContactPerson>();
        person->emails = std::vector<std::string>{i % 2 ? "Odd@Example.org" : "even@example.org"};
        people.push_back(person);
        people.push_back(make<SysContactPerson>());
    }
    auto store = make<SysContactStore>(people);
    auto any = SysCompoundPredicate::orPredicateWithSubpredicates(
        {make<SysContactEmailPredicate>("odd@example.org", SysContactComparison::EqualCaseInsensitive),
         make<SysContactEmailPredicate>("even@example.org", SysContactComparison::Equal)});
    auto delegate = std::make_shared<Batches>();
    make<SysContactSearchOperation>(any, store, delegate)->start();
    EXPECT_EQ(delegate->seen, (std::vector<std::pair<std::size_t, bool>>{{16, true}, {1, false}}));

    auto nobody = make<SysContactEmailPredicate>("EVEN@example.org", SysContactComparison::Equal);
    delegate->seen.clear();
    make<SysContactSearchOperation>(nobody, store, delegate)->start();
    EXPECT_EQ(delegate->seen, (std::vector<std::pair<std::size_t, bool>>{{0, false}})) << "an empty last batch";
}

} // namespace
} // namespace ludora
