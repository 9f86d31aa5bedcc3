#pragma once

#include "ludora/host/contacts/SysContactProperty.h"
#include "ludora/host/contacts/SysContactSearchOperation.h"
#include "ludora/host/ui/SysAction.h"
#include "ludora/host/ui/SysView.h"
#include "ludora/screens/compose/LDComposeRecipientViewDelegate.h"
#include "ludora/screens/compose/LDComposeSuggestedContactsController.h"
#include "ludora/screens/compose/LDRecipientSelectionViewDelegate.h"

#include <cstdint>
#include <vector>

namespace ludora {

class LDComposeRecipientView;
class LDUITheme;
class SysButton;
class SysContactStore;
class SysImageView;
class SysPopoverController;

/// Sent to the area by its add-contact button.
inline const SysAction<Ref<SysButton>> LDRecipientSelectionAddButtonClicked{"addButtonClicked:"};

/// The To-field area at the top of a compose screen: the recipient field on a text-field ground with
/// a separator below, an add-contact button while the field is edited, and contact suggestions for
/// what is typed, below the field on a handset and in a popover on a tablet. It is the field's
/// delegate and passes on what it cannot decide to its own delegate. Main thread only.
class LDRecipientSelectionView : public SysView,
                                 public LDComposeRecipientViewDelegate,
                                 public SysContactSearchOperationDelegate,
                                 public LDComposeSuggestedContactsControllerDelegate {
public:
    LDRecipientSelectionView(const DwRect& frame, std::vector<SysContactProperty> contactProperties,
                             Ref<LDUITheme> theme);
    ~LDRecipientSelectionView() override;
    void didConstruct() override;

    bool hasText() const;
    const std::vector<Ref<LDComposeRecipient>>& recipients() const;
    /// Clears the typed text and hides the suggestions; the recipients stay.
    void reset();
    const Ref<LDComposeRecipientView>& toField() const { return _toField; }
    void layoutSubviews() override;
    void addButtonClicked();
    void _updateContentSize();
    /// Lays the field out again, keeping the suggestions where they are.
    void reflow();
    void willRotateToInterfaceOrientation(SysInterfaceOrientation orientation, double duration);
    void didRotateFromInterfaceOrientation(SysInterfaceOrientation orientation);
    /// Takes first-responder status from whatever part of the area holds it.
    void reallyResignFirstResponder();
    void _hideSearchResults(bool animated);
    void _showSearchResults(bool animated);
    /// Opened on first use; none while the store cannot be opened.
    Ref<SysContactStore> contactsStore();
    void _searchWithText(const std::string& text);
    void _updateShowingSearch();

    // The field's delegate.
    void composeRecipientViewTextDidChange(const Ref<LDComposeRecipientView>& field, const std::string& text) override;
    void composeRecipientViewRequestDeleteRecipientAtIndex(const Ref<LDComposeRecipientView>& field,
                                                           std::size_t index) override;
    void composeRecipientViewDidFinishEnteringRecipient(const Ref<LDComposeRecipientView>& field) override;
    void composeRecipientViewReturnPressed(const Ref<LDComposeRecipientView>& field) override;
    Ref<LDComposeRecipient> composeRecipientViewComposeRecipientForAddress(const Ref<LDComposeRecipientView>& field,
                                                                           const std::string& address) override;
    std::optional<Ref<LDComposeRecipient>> composeRecipientViewComposeRecipientForRecordPropertyIdentifier(
        const Ref<LDComposeRecipientView>& field, const Ref<SysContactPerson>& person, SysContactProperty property,
        std::int32_t identifier) override;
    void composeRecipientViewDidChangeSize(const Ref<LDComposeRecipientView>& field, DwSize size) override;
    void composeRecipientViewDidFinishPickingRecipient(const Ref<LDComposeRecipientView>& field) override;
    void composeRecipientViewBeganEditing(const Ref<LDComposeRecipientView>& field) override;
    void composeRecipientViewEndedEditing(const Ref<LDComposeRecipientView>& field) override;

    // The search's and the suggestions' reports.
    void searchOperationDidFindMatchesMoreComing(SysContactSearchOperation& operation,
                                                 const std::vector<Ref<SysContactPerson>>& matches,
                                                 bool moreComing) override;
    void searchResultsControllerDidSelectRecipient(const Ref<LDComposeSuggestedContactsController>& controller,
                                                   const Ref<LDComposeRecipient>& recipient) override;

    Ref<LDRecipientSelectionViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(WeakRef<LDRecipientSelectionViewDelegate> delegate) { _delegate = std::move(delegate); }
    bool isShowingSearchResults() const { return _showingSearchResults; }
    const Ref<SysButton>& addContactButton() const { return _addContactButton; }
    const Ref<LDUITheme>& theme() const { return _theme; }
    void setTheme(Ref<LDUITheme> theme) { _theme = std::move(theme); }
    bool peoplePickerVisible() const { return _peoplePickerVisible; }
    void setPeoplePickerVisible(bool visible) { _peoplePickerVisible = visible; }
    const Ref<SysPopoverController>& composePopoverController() const { return _composePopoverController; }
    void setComposePopoverController(Ref<SysPopoverController> popover) {
        _composePopoverController = std::move(popover);
    }
    bool duringRotation() const { return _duringRotation; }
    void setDuringRotation(bool rotating) { _duringRotation = rotating; }
    const Ref<LDComposeSuggestedContactsController>& suggestedContactsController() const {
        return _suggestedContactsController;
    }
    void setSuggestedContactsController(Ref<LDComposeSuggestedContactsController> controller) {
        _suggestedContactsController = std::move(controller);
    }
    const std::vector<Ref<LDComposeRecipient>>& searchResultItems() const { return _searchResultItems; }

private:
    void makeAddContactButton();
    void fadeAddContactButton(double alpha);
    void dropSuggestions();
    void giveSuggestionsToController();
    void presentPopover(bool animated);

    Ref<LDComposeRecipientView> _toField;
    Ref<SysImageView> _backgroundView;
    Ref<SysImageView> _separatorView;
    bool _showingSearchResults = false;
    std::vector<Ref<LDComposeRecipient>> _searchResultItems;
    Ref<SysContactSearchOperation> _searchOperation;
    std::vector<SysContactProperty> _contactProperties;
    WeakRef<LDRecipientSelectionViewDelegate> _delegate;
    Ref<SysButton> _addContactButton;
    Ref<LDUITheme> _theme;
    bool _peoplePickerVisible = false;
    Ref<SysPopoverController> _composePopoverController;
    bool _duringRotation = false;
    Ref<SysContactStore> _contactsStore;
    Ref<LDComposeSuggestedContactsController> _suggestedContactsController;
};

} // namespace ludora
