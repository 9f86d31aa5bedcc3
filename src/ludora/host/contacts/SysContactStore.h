#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/host/contacts/SysContactPerson.h"

#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

namespace ludora {

/// A person and the identifier of one of their values (-1 for a property of one text).
struct SysContactMatch {
    Ref<SysContactPerson> person;
    std::int32_t identifier = -1;
};

/// A handle on the device's contacts: every vCard of the files "Contacts/*.vcf" in the device
/// folder, read when the store is opened. It may be read from any thread; once closed it answers
/// no people, while the people it gave out keep their values.
class SysContactStore : public SysObject {
public:
    /// The device's store; none, with `error` set when asked, when its folder cannot be read.
    static Ref<SysContactStore> open(Ref<SysError>* error = nullptr);
    /// A store of the vCards in the files of `folder`.
    static Ref<SysContactStore> openFolder(const std::filesystem::path& folder, Ref<SysError>* error = nullptr);

    explicit SysContactStore(std::vector<Ref<SysContactPerson>> people);

    void close();
    bool isOpen() const;

    /// The people in file-name order, each file's cards in their order.
    std::vector<Ref<SysContactPerson>> people() const;
    /// The person with the record identifier, or none.
    Ref<SysContactPerson> personWithRecordID(std::int32_t recordID) const;

    /// How the user wants people ordered: by last name unless the process says otherwise.
    SysContactSortOrdering sortOrdering() const { return defaultSortOrdering(); }
    static SysContactSortOrdering defaultSortOrdering();
    static void setDefaultSortOrdering(SysContactSortOrdering ordering);
    /// The order of two people's names under `ordering`, ignoring case: -1, 0 or 1.
    static int compareNames(const SysContactPerson& a, const SysContactPerson& b, SysContactSortOrdering ordering);

    /// The first person, in store order, with an e-mail value naming the same mailbox as `address`,
    /// with that value's identifier; none when nobody has it.
    std::optional<SysContactMatch> personForEmailAddress(std::string_view address) const;
    /// The people matching `text` for `property`, ordered by name under the sort ordering (store order
    /// among equals). For a multi-valued property: people with values of it whose name begins with
    /// the text's words or who have a value that begins with the text, each with the identifier of
    /// the value that matched (the first when the name did). For a first or last name: people whose
    /// that name begins with the text's words, with identifier -1.
    std::vector<SysContactMatch> peopleMatchingText(std::string_view text, SysContactProperty property) const;

    /// Whether one of the person's words of name begins with each word of `text`, ignoring case and
    /// accents; an empty text names nobody.
    static bool nameMatchesText(const SysContactPerson& person, std::string_view text);

    /// The people of vCard text; cards without END are dropped. Record identifiers are left at -1.
    static std::vector<Ref<SysContactPerson>> peopleFromVCards(std::string_view text);

private:
    mutable std::mutex _lock;
    std::vector<Ref<SysContactPerson>> _people;
    bool _open = true;
};

} // namespace ludora
