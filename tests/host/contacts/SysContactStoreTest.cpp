/*
 * Checks how contacts are read from vCard text or a folder of card files, looked up by address or
 * name, and searched in batches. A store is filled from cards or straight from a list of people; a
 * search operation runs a predicate over that store and reports to a delegate, here one that
 * records what it is given. Sort order belongs to the class and not to one store, so a test that
 * changes it must set it back. Operations on the main queue run only when that queue is drained.
 */
#include "ludora/host/contacts/SysContactStore.h"
#include "ludora/host/base/SysOperationQueue.h"
#include "ludora/host/contacts/SysCompoundPredicate.h"
#include "ludora/host/contacts/SysContactSearchOperation.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ludora {
namespace {

// The text mixes the awkward forms a reader meets: CRLF and bare LF line ends, a group prefix
// before EMAIL, an address folded over two lines, an escaped semicolon in a name and a last card
// that never ends.
constexpr const char* kCards = "BEGIN:VCARD\r\n"
                               "VERSION:3.0\r\n"
                               "N:Lovelace;Ada;;;\r\n"
                               "item1.EMAIL;TYPE=INTERNET:ada@example.org\r\n"
                               "EMAIL;TYPE=WORK:countess@exam\r\n"
                               " ple.org\r\n"
                               "TEL;TYPE=HOME,VOICE:555 0100\r\n"
                               "TEL;TYPE=CELL:555 0199\r\n"
                               "IMPP:xmpp:ada@chat.example.org\r\n"
                               "END:VCARD\r\n"
                               "BEGIN:VCARD\n"
                               "N:O\\;Brien;;\n"
                               "END:VCARD\n"
                               "BEGIN:VCARD\n"
                               "FN:Grace Hopper\n"
                               "END:VCARD\n"
                               "BEGIN:VCARD\n"
                               "N:Unfinished;Card\n";

TEST(SysContactStore, ReadsNamesAndLabelledValuesOfWholeCards) {
    auto people = SysContactStore::peopleFromVCards(kCards);
    // Four cards begin but only three end.
    ASSERT_EQ(people.size(), 3u) << "a card without END is dropped";
    const auto& ada = *people[0];
    EXPECT_EQ(ada.firstName, "Ada");
    EXPECT_EQ(ada.lastName, "Lovelace");
    EXPECT_EQ(ada.compositeName(), "Ada Lovelace");
    ASSERT_TRUE(ada.emails);
    // The folded line is joined without its leading space: "countess@exam" and "ple.org" become
    // one address. Values keep the order of the card.
    EXPECT_EQ(ada.emails->values(), (std::vector<std::string>{"ada@example.org", "countess@example.org"}));
    EXPECT_EQ(ada.emails->entries()[1].label, "label:work");
    ASSERT_TRUE(ada.phones);
    EXPECT_EQ(ada.phones->entries()[0].label, "label:home");
    EXPECT_EQ(ada.phones->entries()[1].label, SysContactMobileLabel);
    // The stored label is a key; the word to show is looked up from it.
    EXPECT_EQ(SysContactLocalizedLabel(ada.phones->entries()[1].label), "mobile");
    ASSERT_TRUE(ada.instantMessages);
    EXPECT_EQ(ada.instantMessages->values(), std::vector<std::string>{"ada@chat.example.org"});
    EXPECT_EQ(people[1]->lastName, "O;Brien");
    // The name field has empty parts after "O\;Brien". An empty part is read as no first name at
    // all, not as an empty string.
    EXPECT_FALSE(people[1]->firstName);
    EXPECT_FALSE(people[1]->emails) << "no e-mail property differs from one without values";
    EXPECT_EQ(people[2]->compositeName(), "Grace Hopper") << "a card with its whole name only";
    EXPECT_FALSE(make<SysContactPerson>()->compositeName());
    // A person that belongs to no store has the id -1; people read from a folder are numbered from
    // 1.
    EXPECT_EQ(make<SysContactPerson>()->recordID, -1);
}

TEST(SysContactStore, OpensTheCardFilesOfAFolderAndFailsWithoutOne) {
    test::TemporaryFolder folder;
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the folder is opened. The file b is written first to show that reading goes by file
    // name and not by age.
    std::ofstream(folder.path() / "b.vcf") << "BEGIN:VCARD\nN:B;;\nEND:VCARD\n";
    std::ofstream(folder.path() / "a.vcf") << kCards;
    std::ofstream(folder.path() / "notes.txt") << "BEGIN:VCARD\nN:X;;\nEND:VCARD\n";
    auto store = SysContactStore::openFolder(folder.path());
    ASSERT_TRUE(store);
    auto people = store->people();
    // Three people come from a.vcf and one from b.vcf; notes.txt is left out for its extension,
    // although it holds a whole card.
    ASSERT_EQ(people.size(), 4u);
    EXPECT_EQ(people[3]->lastName, "B");
    // Ids run on across files: a.vcf uses 1 to 3, so the person of b.vcf gets 4.
    EXPECT_EQ(people[3]->recordID, 4);
    EXPECT_EQ(store->personWithRecordID(1), people[0]);
    store->close();
    EXPECT_TRUE(store->people().empty());
    // The list holds its own references, so closing the store empties the store but not the people
    // already handed out.
    EXPECT_EQ(people[0]->emails->count(), 2u) << "a person keeps its values after its store is closed";
    Ref<SysError> error;
    EXPECT_FALSE(SysContactStore::openFolder(folder.path() / "missing", &error));
    EXPECT_TRUE(error);
}

// Builds a person in the shape the card reader gives: an empty name becomes no name, and without
// addresses the e-mail property stays unset instead of being an empty list.
Ref<SysContactPerson> person(std::string first, std::string last, std::vector<std::string> emails = {}) {
    auto person = make<SysContactPerson>();
    person->firstName = first.empty() ? std::nullopt : std::optional(first);
    person->lastName = last.empty() ? std::nullopt : std::optional(last);
    if (!emails.empty())
        person->emails = emails;
    return person;
}

TEST(SysContactStore, FindsPeopleByAddressAndByNameInNameOrder) {
    // The names are chosen so that the two sort orders differ: Zoe Able comes first by last name
    // but last by first name.
    auto store = make<SysContactStore>(std::vector{
        person("Zoe", "Able", {"zoe@example.org"}),
        person("Ada", "Lovelace", {"ada@example.org", "countess@example.org"}),
        person("Adam", "Smith"),
        person("José", "Álvarez", {"jose@example.org"}),
    });
    // The display name and the case of the address must not matter to the lookup.
    auto found = store->personForEmailAddress("Countess <COUNTESS@example.org>");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->person->firstName, "Ada");
    // The identifier is the index of the address that matched, counted from 0, so the second
    // address gives 1.
    EXPECT_EQ(found->identifier, 1);
    EXPECT_FALSE(store->personForEmailAddress("nobody@example.org"));

    auto names = [](const std::vector<SysContactMatch>& matches) {
        std::vector<std::string> names;
        // Joins name and identifier so that one comparison covers who matched, with which value
        // and in which order. The name is dereferenced without a check, so each match must have
        // one.
        for (const auto& match : matches)
            names.push_back(*match.person->compositeName() + "/" + std::to_string(match.identifier));
        return names;
    };
    // By e-mail: only people with addresses count; a name match takes the first address.
    EXPECT_EQ(names(store->peopleMatchingText("ad", SysContactProperty::email)),
              std::vector<std::string>{"Ada Lovelace/0"});
    // No name starts with "coun", so the match comes from the address itself and points to the
    // second one. In the search before it "ad" also fits Adam Smith, who is left out because he
    // has no address.
    EXPECT_EQ(names(store->peopleMatchingText("coun", SysContactProperty::email)),
              std::vector<std::string>{"Ada Lovelace/1"});
    EXPECT_EQ(names(store->peopleMatchingText("jose", SysContactProperty::email)),
              std::vector<std::string>{"José Álvarez/0"})
        << "accents are ignored";
    // By first name, sorted by last name: Lovelace before Smith.
    EXPECT_EQ(names(store->peopleMatchingText("ad", SysContactProperty::firstName)),
              (std::vector<std::string>{"Ada Lovelace/-1", "Adam Smith/-1"}));
    // Able and Álvarez both match "a". Sorted by first name José comes before Zoe; by last name it
    // would be the other way round.
    SysContactStore::setDefaultSortOrdering(SysContactSortOrdering::byFirstName);
    EXPECT_EQ(names(store->peopleMatchingText("a", SysContactProperty::lastName)),
              (std::vector<std::string>{"José Álvarez/-1", "Zoe Able/-1"}));
    // The ordering is shared by the whole process, so it is put back for the searches and tests
    // that follow.
    SysContactStore::setDefaultSortOrdering(SysContactSortOrdering::byLastName);
    EXPECT_TRUE(store->peopleMatchingText(" ", SysContactProperty::email).empty());
    // Zero means equal rank: case does not count when names are ordered.
    EXPECT_EQ(SysContactStore::compareNames(*person("ada", "LOVELACE"), *person("Ada", "Lovelace"),
                                            SysContactSortOrdering::byLastName),
              0);
}

// Records the size and the more-coming flag of each batch, and can cancel the search from inside
// the callback.
class Batches : public SysContactSearchOperationDelegate {
public:
    std::vector<std::pair<std::size_t, bool>> seen;
    bool cancelAtFirst = false;
    void searchOperationDidFindMatchesMoreComing(SysContactSearchOperation& operation,
                                                 const std::vector<Ref<SysContactPerson>>& matches,
                                                 bool moreComing) override {
        // The batch is noted before cancelling, so a search cancelled at its first batch still
        // leaves one entry.
        seen.emplace_back(matches.size(), moreComing);
        if (cancelAtFirst)
            operation.cancel();
    }
};

TEST(SysContactSearchOperation, DeliversMatchesInBatchesEndingWithALastOne) {
    std::vector<Ref<SysContactPerson>> people;
    // With a batch size of 16 this makes 33 people with an address, 17 even and 16 odd, each
    // followed by one without any. Only the 33 can match, which gives batches of 16, 16 and 1.
    for (std::size_t i = 0; i < 2 * SysContactSearchOperation::kBatchSize + 1; ++i) {
        people.push_back(person("", "", {i % 2 ? "Odd@Example.org" : "even@example.org"}));
        people.push_back(person("Ada", ""));
    }
    auto store = make<SysContactStore>(people);
    auto any = SysCompoundPredicate::orPredicateWithSubpredicates(
        {SysContactSearchOperation::personPredicateForValue(SysContactProperty::email, "odd@",
                                                            SysContactComparison::PrefixCaseInsensitive),
         SysContactSearchOperation::personPredicateForValue(SysContactProperty::email, "even@example.org",
                                                            SysContactComparison::Equal)});
    auto delegate = std::make_shared<Batches>();
    make<SysContactSearchOperation>(any, store, delegate)->start();
    EXPECT_EQ(delegate->seen, (std::vector<std::pair<std::size_t, bool>>{{16, true}, {16, true}, {1, false}}));

    // The stored address is in lower case, so an exact comparison with "EVEN@" finds nobody.
    auto nobody = SysContactSearchOperation::personPredicateForValue(SysContactProperty::email, "EVEN@example.org",
                                                                     SysContactComparison::Equal);
    // One delegate serves all three searches, so its record is cleared before each new one.
    delegate->seen.clear();
    make<SysContactSearchOperation>(nobody, store, delegate)->start();
    EXPECT_EQ(delegate->seen, (std::vector<std::pair<std::size_t, bool>>{{0, false}})) << "an empty last batch";

    delegate->seen.clear();
    delegate->cancelAtFirst = true;
    make<SysContactSearchOperation>(any, store, delegate)->start();
    EXPECT_EQ(delegate->seen.size(), 1u) << "silent once cancelled, with no last batch";

    // A predicate that could not mean anything, with no property or a blank name, is not made at
    // all.
    EXPECT_FALSE(
        SysContactSearchOperation::personPredicateForValue(SysContactProperty::none, "a", SysContactComparison::Equal));
    EXPECT_FALSE(SysContactSearchOperation::personPredicateForNameLike("  "));
    EXPECT_TRUE(SysContactSearchOperation::personPredicateForNameLike("ad")->matches(*person("Ada", "")));
}

TEST(SysContactSearchOperation, OnTheMainOperationQueueRunsInATaskOfItsOwn) {
    auto store = make<SysContactStore>(std::vector{person("Ada", "Lovelace")});
    auto delegate = std::make_shared<Batches>();
    auto search = make<SysContactSearchOperation>(nullptr, store, delegate);
    // The predicate may be set after the operation is made, as long as it is there before the
    // queue runs it.
    search->setPredicate(SysContactSearchOperation::personPredicateForNameLike("love"));
    SysOperationQueue::mainQueue()->addOperation(search);
    EXPECT_TRUE(delegate->seen.empty()) << "nothing runs inside the call that queues it";
    // Runs what is waiting on the main queue; until then the delegate has heard nothing.
    SysMainQueue::drain();
    EXPECT_EQ(delegate->seen, (std::vector<std::pair<std::size_t, bool>>{{1, false}}));
    // A finished operation leaves the queue by itself.
    EXPECT_EQ(SysOperationQueue::mainQueue()->operationCount(), 0u);
}

} // namespace
} // namespace ludora
