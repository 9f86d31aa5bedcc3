#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/host/contacts/SysContactPerson.h"

#include <filesystem>
#include <vector>

namespace ludora {

/// The device's contacts: every vCard of the files "Contacts/*.vcf" in the
/// device folder, read when the store is opened.
class SysContactStore : public SysObject {
public:
    /// The device's store; none, with `error` set when asked, when its folder cannot be read.
    static Ref<SysContactStore> open(Ref<SysError>* error = nullptr);
    /// A store of the vCards in the files of `folder`.
    static Ref<SysContactStore> openFolder(const std::filesystem::path& folder, Ref<SysError>* error = nullptr);

    /// The people in file-name order, each file's cards in their order.
    const std::vector<Ref<SysContactPerson>>& people() const { return _people; }

    /// The people of vCard text; cards without END are dropped.
    static std::vector<Ref<SysContactPerson>> peopleFromVCards(std::string_view text);

    explicit SysContactStore(std::vector<Ref<SysContactPerson>> people)
        : _people(std::move(people)) {}

private:
    std::vector<Ref<SysContactPerson>> _people;
};

} // namespace ludora
