#pragma once

#include "ludora/host/contacts/SysContactStore.h"
#include "ludora/host/ui/SysNavigationController.h"

#include <map>
#include <string>
#include <vector>

namespace ludora {

class SysPeoplePickerNavigationController;

/// The picker's screens, for prompts.
enum class SysPeoplePickerViewType : std::int32_t { people = 6, person = 7 };

/// Decides what a choice in the contact picker does. Each call comes on the main thread, in this
/// order: may the person be chosen; go on to the person's card; go on after a value on the card.
class SysPeoplePickerNavigationControllerDelegate {
public:
    virtual ~SysPeoplePickerNavigationControllerDelegate() = default;
    /// NO leaves the tapped person unchosen.
    virtual bool
    peoplePickerNavigationControllerShouldAllowSelectingPerson(const Ref<SysPeoplePickerNavigationController>& picker,
                                                               const Ref<SysContactPerson>& person) {
        return true;
    }
    /// YES shows the person's card.
    virtual bool peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
        const Ref<SysPeoplePickerNavigationController>& picker, const Ref<SysContactPerson>& person) {
        return true;
    }
    /// A value of the card was tapped; the picker does nothing more with it whatever the answer.
    virtual bool peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
        const Ref<SysPeoplePickerNavigationController>& picker, const Ref<SysContactPerson>& person,
        SysContactProperty property, std::int32_t identifier) {
        return true;
    }
    /// The picker stays on screen: the delegate dismisses it.
    virtual void peoplePickerNavigationControllerDidCancel(const Ref<SysPeoplePickerNavigationController>& picker) {}
};

/// Lets the player choose a person of the contacts store and one of their values: a list of people
/// in name order, then the person's card with the values of the displayed properties. Main thread only.
class SysPeoplePickerNavigationController : public SysNavigationController {
public:
    SysPeoplePickerNavigationController();

    /// The store the picker shows; one of its own is opened when it comes on screen without one.
    const Ref<SysContactStore>& addressBook() const { return _addressBook; }
    void setAddressBook(Ref<SysContactStore> store) { _addressBook = std::move(store); }

    WeakRef<SysPeoplePickerNavigationControllerDelegate> peoplePickerDelegate() const { return _delegate; }
    void setPeoplePickerDelegate(WeakRef<SysPeoplePickerNavigationControllerDelegate> delegate) {
        _delegate = std::move(delegate);
    }

    /// The properties a card shows (all multi-valued ones unless set).
    const std::vector<SysContactProperty>& displayedProperties() const { return _displayedProperties; }
    void setDisplayedProperties(std::vector<SysContactProperty> properties) {
        _displayedProperties = std::move(properties);
    }
    /// A line of text above the screen of that type.
    std::optional<std::string> promptForViewType(SysPeoplePickerViewType type) const;
    void setPromptForViewType(std::string prompt, SysPeoplePickerViewType type) { _prompts[type] = std::move(prompt); }
    bool allowsCancel() const { return _allowsCancel; }
    void setAllowsCancel(bool allows) { _allowsCancel = allows; }
    bool playsSounds() const { return _playsSounds; }
    void setPlaysSounds(bool plays) { _playsSounds = plays; }
    bool savesState() const { return _savesState; }
    void setSavesState(bool saves) { _savesState = saves; }

    void viewWillAppear(bool animated) override;

    // From the picker's own screens.
    void choosePerson(const Ref<SysContactPerson>& person);
    void chooseValue(const Ref<SysContactPerson>& person, SysContactProperty property, std::int32_t identifier);
    void cancel();

private:
    Ref<SysContactStore> _addressBook;
    WeakRef<SysPeoplePickerNavigationControllerDelegate> _delegate;
    std::vector<SysContactProperty> _displayedProperties{SysContactProperty::phone, SysContactProperty::email,
                                                         SysContactProperty::instantMessage};
    std::map<SysPeoplePickerViewType, std::string> _prompts;
    bool _allowsCancel = true;
    bool _playsSounds = true;
    bool _savesState = false;
    bool _started = false;
};

} // namespace ludora
