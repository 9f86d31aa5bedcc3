#pragma once

#include "ludora/host/ui/SysControlState.h"
#include "ludora/host/ui/SysSearchBarDelegate.h"
#include "ludora/host/ui/SysTextInputTraits.h"
#include "ludora/host/ui/SysView.h"

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>

namespace ludora {

class SysButton;
class SysImage;
class SysSearchField;

/// The look that every search bar of one class takes unless the bar has its own setting. Read when
/// the bars draw: set it before they are shown.
class SysSearchBarAppearance {
public:
    const Ref<SysImage>& backgroundImage() const { return _backgroundImage; }
    void setBackgroundImage(Ref<SysImage> image) { _backgroundImage = std::move(image); }
    /// The image for exactly that state; none when unset.
    Ref<SysImage> searchFieldBackgroundImageForState(unsigned state) const;
    void setSearchFieldBackgroundImageForState(Ref<SysImage> image, unsigned state);

private:
    Ref<SysImage> _backgroundImage;
    std::map<unsigned, Ref<SysImage>> _fieldBackgrounds;
};

/// A bar with a search field and, when asked, a cancel button at its right. It tells its delegate
/// what the user does, and then the search display controller that works over it, if any, so that
/// the delegate has filtered before the results are shown again. 44 points high.
class SysSearchBar : public SysView {
public:
    static constexpr double barHeight = 44;

    SysSearchBar();
    explicit SysSearchBar(const DwRect& frame);
    ~SysSearchBar() override;
    void didConstruct() override;

    /// The field's text; empty when there is none. Setting it reports nothing.
    std::string text() const;
    void setText(const std::string& text);
    std::optional<std::string> placeholder() const;
    void setPlaceholder(std::optional<std::string> placeholder);
    const Ref<SysSearchField>& searchField() const { return _field; }

    /// Not owned.
    Ref<SysSearchBarDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(WeakRef<SysSearchBarDelegate> delegate) { _delegate = std::move(delegate); }
    /// For the search display controller over this bar: it hears each event after the delegate.
    void _setSearchDisplayController(WeakRef<SysSearchBarDelegate> controller) {
        _displayController = std::move(controller);
    }

    SysTextAutocorrectionType autocorrectionType() const;
    void setAutocorrectionType(SysTextAutocorrectionType type);
    SysTextAutocapitalizationType autocapitalizationType() const;
    void setAutocapitalizationType(SysTextAutocapitalizationType type);

    /// Whether the field is the first responder.
    bool isEditing() const;
    /// Both go to the field.
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // The cancel button.
    bool showsCancelButton() const { return _showsCancelButton; }
    void setShowsCancelButton(bool shows) { setShowsCancelButtonAnimated(shows, false); }
    /// Animated, the button slides in from the right as the field narrows, and out again.
    void setShowsCancelButtonAnimated(bool shows, bool animated);
    /// The button while the bar has one: from the moment it is shown until `_destroyCancelButton`.
    const Ref<SysButton>& cancelButton() const { return _cancelButton; }
    /// Called once a hidden cancel button is no longer on screen: takes it out of the bar and lets
    /// it go. An override that keeps it gets it back when the button is shown again.
    virtual void _destroyCancelButton();
    /// On by default: the cancel button is disabled while the field is not being edited.
    bool autoDisablesCancelButton() const { return _autoDisablesCancelButton; }
    void setAutoDisablesCancelButton(bool value);

    // Looks.
    /// The line along the bottom edge; on by default.
    bool showsSeparator() const { return _showsSeparator; }
    void setShowsSeparator(bool shows);
    /// Off by default. On, the bar draws none of its own shading and edges, only a background image
    /// if it has one, to sit inside a view that draws around it.
    bool usesEmbeddedAppearance() const { return _usesEmbeddedAppearance; }
    void setUsesEmbeddedAppearance(bool value);
    /// The bar's own image, else its class's, else that of all search bars; none draws the bar's shading.
    Ref<SysImage> backgroundImage() const;
    void setBackgroundImage(Ref<SysImage> image);
    /// Drawn as the field for that state, taken from the bar's own images, its class's, and then
    /// from the normal state's in the same order; none draws the field's own look.
    Ref<SysImage> searchFieldBackgroundImageForState(unsigned state) const;
    void setSearchFieldBackgroundImageForState(Ref<SysImage> image, unsigned state);

    /// The class-wide look of the bars of class `Bar` (this class or a subclass). A bar of a class
    /// that sets nothing takes that of `SysSearchBar`.
    template <class Bar> static SysSearchBarAppearance& appearance() {
        static_assert(std::is_base_of_v<SysSearchBar, Bar>);
        return appearanceForClass(typeid(Bar));
    }
    static SysSearchBarAppearance& appearanceForClass(std::type_index barClass);
    /// The class whose class-wide look the bar takes: its own. A subclass may answer a stand-in
    /// type, so that code that cannot name the subclass can still set its look.
    virtual std::type_index appearanceClass() const { return typeid(*this); }

    /// Keeps the width and takes the bar's height.
    DwSize sizeThatFits(DwSize size) const override;
    void layoutSubviews() override;
    void drawRect(const DwRect& rect) override;

private:
    template <class Call> void tell(Call call);
    void placeSubviews(bool cancelShown);
    Ref<SysButton> makeCancelButton();
    void updateCancelEnabled();
    const SysSearchBarAppearance* classAppearance() const;

    Ref<SysSearchField> _field;
    Ref<SysButton> _cancelButton;
    WeakRef<SysSearchBarDelegate> _delegate;
    WeakRef<SysSearchBarDelegate> _displayController;
    bool _showsCancelButton = false;
    /// Counts the cancel button's hidings, so that a late end of one does not take away a button
    /// shown again since.
    unsigned _cancelChanges = 0;
    bool _autoDisablesCancelButton = true;
    bool _showsSeparator = true;
    bool _usesEmbeddedAppearance = false;
    SysSearchBarAppearance _own;
};

} // namespace ludora
