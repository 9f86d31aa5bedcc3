/*
 * Provides the window, the area and the owner shared by the To-field tests. The constructor builds
 * everything and draws once, so a test begins with a laid-out, editable field. Keys go through the
 * driver as real input would, while add() puts a recipient straight into the field. What the area
 * reports collects in the owner's counters and size list, which tests read before and after a
 * step.
 */
#pragma once
// A To-field area in a window, owned as a compose screen would own it: it makes a recipient of
// every address and sizes the area as the area asks.

#include "ludora/host/base/SysClock.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/screens/compose/LDComposeRecipient.h"
#include "ludora/screens/compose/LDComposeRecipientAtom.h"
#include "ludora/screens/compose/LDComposeRecipientView.h"
#include "ludora/screens/compose/LDRecipientSelectionView.h"
#include "ludora/screens/compose/LDRecipientTextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ludora::test {

// Answers the area's questions simply and counts its reports. The counters are never reset, so a
// test compares with a value it read earlier.
struct ComposeOwner : LDRecipientSelectionViewDelegate {
    int listChanges = 0;
    int textChanges = 0;
    /// The library's clock at the last text change.
    SysClock::TimePoint lastTextChange;
    int pickerRequests = 0;
    int pickerFinishes = 0;
    // The answer given for every address, whatever its text; a test sets it to false to have
    // addresses refused.
    bool valid = true;
    // Every size asked for, oldest first. The last entry is the current wish, and there is none
    // until the area has asked once.
    std::vector<DwSize> wantedSizes;

    bool recipientSelectionViewIsValidAddress(const Ref<LDRecipientSelectionView>&, const std::string&) override {
        return valid;
    }
    Ref<LDComposeRecipient> recipientSelectionViewRecipientForAddress(const Ref<LDRecipientSelectionView>&,
                                                                      const std::string& address) override {
        return LDComposeRecipient::recipientWithPropertyAddress(SysContactProperty::email, address);
    }
    Ref<LDComposeRecipient> recipientSelectionViewRecipientForRecordPropertyIdentifier(
        const Ref<LDRecipientSelectionView>&, const Ref<SysContactPerson>& person, SysContactProperty property,
        std::int32_t identifier) override {
        return LDComposeRecipient::recipientWithRecordPropertyIdentifier(person, property, identifier);
    }
    void recipientSelectionViewFinishedWithPeoplePicker(const Ref<LDRecipientSelectionView>&) override {
        ++pickerFinishes;
    }
    void recipientSelectionViewRecipientListChanged(const Ref<LDRecipientSelectionView>&) override { ++listChanges; }
    void recipientSelectionViewTextChanged(const Ref<LDRecipientSelectionView>&) override {
        ++textChanges;
        lastTextChange = SysClock::now();
    }
    void recipientSelectionViewContentSizeChanged(const Ref<LDRecipientSelectionView>& area, DwSize size) override {
        // Recorded before the frame changes, so that if resizing makes the area ask again, the
        // entries stay in order.
        wantedSizes.push_back(size);
        // Only the size is taken over; the origin stays where the test put it. The area is thus
        // resized while it is still making its report.
        area->setFrame({area->frame().minX(), area->frame().minY(), size.width, size.height});
    }
    void recipientSelectionViewShowPeoplePickerWithDelegate(const Ref<LDRecipientSelectionView>&,
                                                            const Ref<LDRecipientSelectionView>&) override {
        ++pickerRequests;
    }
};

class RecipientFieldFixture : public testing::Test {
protected:
    // The owner and the driver are members with their own initialisation, so both exist by the
    // time the body runs.
    explicit RecipientFieldFixture(SysUIDevice device = SysUIDevice::handset)
        : driver(device) {
        const double width = driver.window()->bounds().width();
        // The felt behind the area, so that pictures show it as a screen does.
        ground = make<SysView>(driver.window()->bounds());
        ground->setBackgroundColor(SysColor::colorWithPatternImage(LDUITheme::sharedTheme()->backgroundImage()));
        driver.window()->addSubview(ground);
        area = make<LDRecipientSelectionView>(DwRect{0, 20, width, 44},
                                              std::vector<SysContactProperty>{SysContactProperty::email},
                                              LDUITheme::sharedTheme());
        // Set before the area enters the window, so the owner also hears what the area reports
        // from then on.
        area->setDelegate(owner);
        // Added after the ground, so it lies on top of it.
        driver.window()->addSubview(area);
        field = area->toField();
        field->setEditable(true);
        driver.render();
    }

    const Ref<LDRecipientTextField>& textField() const { return field->textField(); }

    /// Types one key at a time, as a player does.
    void typeKeys(const std::string& text) {
        // Each byte is sent as one key, so the text has to be plain ASCII.
        for (char c : text)
            driver.type(std::string(1, c));
    }
    // A failed assertion returns from this helper only; the test that called it carries on.
    void focus() { ASSERT_TRUE(textField()->becomeFirstResponder()); }
    // Goes past the owner, so neither its validity answer nor its recipient factory is involved.
    void add(const std::string& address) {
        field->addRecipient(LDComposeRecipient::recipientWithPropertyAddress(SysContactProperty::email, address));
    }
    std::vector<std::string> recipientAddresses() const {
        std::vector<std::string> result;
        for (const auto& recipient : field->recipients())
            result.push_back(recipient->address());
        return result;
    }
    /// The atoms in the field, in order of their recipients.
    std::vector<Ref<LDComposeRecipientAtom>> atoms() const {
        std::vector<Ref<LDComposeRecipientAtom>> result;
        // An atom that is missing or not placed in the field is left out, so the result can be
        // shorter than the list of recipients.
        for (const auto& recipient : field->recipients())
            if (auto atom = field->atomForRecipient(recipient); atom && atom->superview() == field)
                result.push_back(atom);
        return result;
    }
    Ref<LDComposeRecipientAtom> selectedAtom() const { return field->selectedAtom(); }

    // Declared first, so it is built before the views that need its window and destroyed after the
    // references to them are gone.
    SysUIDriver driver;
    std::shared_ptr<ComposeOwner> owner = std::make_shared<ComposeOwner>();
    Ref<SysView> ground;
    Ref<LDRecipientSelectionView> area;
    // The area's own To field, kept here for short access; it is not a second view.
    Ref<LDComposeRecipientView> field;
};

} // namespace ludora::test
