#pragma once

#include "ludora/host/contacts/SysContactStore.h"
#include "ludora/screens/compose/LDComposeRecipient.h"

#include <optional>
#include <string_view>
#include <vector>

namespace ludora {

/// Turns typed text and people of the contacts store into compose recipients. Main thread only.
class LDRecipientGenerator : public SysObject {
public:
    ~LDRecipientGenerator() override;

    /// The properties searched for a text.
    const std::vector<SysContactProperty>& searchContactPropertyTypes() const { return _searchContactPropertyTypes; }
    void setSearchContactPropertyTypes(std::vector<SysContactProperty> types) {
        _searchContactPropertyTypes = std::move(types);
    }
    /// The properties that typed text may become; the searched ones when none are set.
    const std::vector<SysContactProperty>& generateContactPropertyTypes() const {
        return _generateContactPropertyTypes ? *_generateContactPropertyTypes : _searchContactPropertyTypes;
    }
    void setGenerateContactPropertyTypes(std::optional<std::vector<SysContactProperty>> types) {
        _generateContactPropertyTypes = std::move(types);
    }

    /// A recipient for each person matching the text, property by property of the searched list;
    /// people keep the store's name order, and people of the same name are ordered by their labels.
    std::vector<Ref<LDComposeRecipient>> resultsForText(std::string_view text);
    Ref<LDComposeRecipient> recipientWithRecordPropertyIdentifier(Ref<SysContactPerson> record,
                                                                  SysContactProperty property,
                                                                  std::int32_t identifier) {
        return LDComposeRecipient::recipientWithRecordPropertyIdentifier(std::move(record), property, identifier);
    }
    /// A recipient for typed text: an e-mail address (with its person when the store knows it), else
    /// a nickname; none when the generated list allows neither.
    Ref<LDComposeRecipient> recipientWithAddress(const std::string& address);

    void _appendSearchResultsIdentifiersContactPropertyTypeToArray(const std::vector<SysContactMatch>& matches,
                                                                   SysContactProperty property,
                                                                   std::vector<Ref<LDComposeRecipient>>& output);

private:
    bool generates(SysContactProperty property) const;

    Ref<SysContactStore> _addressBook;
    std::vector<SysContactProperty> _searchContactPropertyTypes;
    std::optional<std::vector<SysContactProperty>> _generateContactPropertyTypes;
};

/// The order of two recipients of people with the same name: the one whose telephone entry (by the
/// recipient's value identifier) is the mobile comes first, else their labels' texts decide. -1, 0 or 1.
int composeRecipientSort(const LDComposeRecipient& a, const LDComposeRecipient& b);

} // namespace ludora
