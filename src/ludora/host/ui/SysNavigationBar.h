#pragma once

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysAction.h"
#include "ludora/host/ui/SysAppearance.h"
#include "ludora/host/ui/SysView.h"

#include <map>
#include <utility>
#include <vector>

namespace ludora {

class SysBarButtonItem;
class SysImage;
class SysLabel;
class SysNavigationBar;
class SysNavigationButton;
class SysNavigationItem;

/// Hears the bar's back button.
class SysNavigationBarDelegate {
public:
    virtual ~SysNavigationBarDelegate() = default;
    /// The back button was tapped while `item` was on top. True lets the bar drop the item itself.
    virtual bool navigationBarShouldPopItem(SysNavigationBar& bar, const Ref<SysNavigationItem>& item) { return true; }
};

/// The bar along the top of a navigation screen: the top item's title (or title view) in the
/// middle, its left button or a back button to the previous item, its right button. It follows
/// changes of the items it shows.
class SysNavigationBar : public SysView {
public:
    /// The height of a bar: 44, and 32 on a handset in landscape.
    static double heightForOrientation(SysInterfaceOrientation orientation);

    SysNavigationBar();
    explicit SysNavigationBar(const DwRect& frame);
    ~SysNavigationBar() override;
    void didConstruct() override;

    const std::vector<Ref<SysNavigationItem>>& items() const { return _items; }
    void setItemsAnimated(std::vector<Ref<SysNavigationItem>> items, bool animated);
    Ref<SysNavigationItem> popNavigationItemAnimated(bool animated);
    Ref<SysNavigationItem> topItem() const { return _items.empty() ? nullptr : _items.back(); }
    /// The item below the top one, whose back title the back button shows.
    Ref<SysNavigationItem> backItem() const { return _items.size() < 2 ? nullptr : _items[_items.size() - 2]; }

    /// Not owned.
    Ref<SysNavigationBarDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const Ref<SysNavigationBarDelegate>& delegate) { _delegate = delegate; }

    bool isTranslucent() const { return _translucent; }
    void setTranslucent(bool translucent);

    /// The views that show the top item: its buttons (or custom views) and its title.
    const Ref<SysView>& leftView() const { return _leftView; }
    const Ref<SysView>& rightView() const { return _rightView; }
    const Ref<SysView>& titleView() const { return _titleView; }
    /// The back button to the previous item, while it shows.
    const Ref<SysNavigationButton>& backButton() const { return _backButton; }
    /// Taps the back button, as a touch on it does.
    void goBack();

    // Looks of its own. What is not set here comes from the class-wide looks (`SysAppearance`) for
    // where the bar stands, and else from the toolkit's own drawing. A picture for the landscape
    // bar falls back to the default bar's.
    const SysTextAttributes& titleTextAttributes() const { return _titleAttributes; }
    void setTitleTextAttributes(const SysTextAttributes& attributes);
    Ref<SysImage> backgroundImageForBarMetrics(SysBarMetrics metrics) const;
    void setBackgroundImageForBarMetrics(Ref<SysImage> image, SysBarMetrics metrics);
    /// The background of the buttons the bar makes for bar button items, by control state.
    Ref<SysImage> buttonBackgroundImageForStateBarMetrics(unsigned state, SysBarMetrics metrics) const;
    void setButtonBackgroundImageForStateBarMetrics(Ref<SysImage> image, unsigned state, SysBarMetrics metrics);
    /// The background of the back button, by control state.
    Ref<SysImage> backButtonBackgroundImageForStateBarMetrics(unsigned state, SysBarMetrics metrics) const;
    void setBackButtonBackgroundImageForStateBarMetrics(Ref<SysImage> image, unsigned state, SysBarMetrics metrics);

    /// The landscape bar's metrics while the bar is lower than 40 points, else the default bar's.
    SysBarMetrics barMetrics() const;
    /// What the bar draws now, its own looks over the class-wide ones; none for the toolkit's own.
    Ref<SysImage> currentBackgroundImage() const;
    SysTextAttributes currentTitleTextAttributes() const;
    /// The picture of an item's button (or the back button) in `state`; none when nothing is set for that state.
    Ref<SysImage> currentButtonBackgroundImage(bool backButton, unsigned state, SysBarMetrics metrics) const;

    DwSize sizeThatFits(DwSize size) const override;
    void layoutSubviews() override;
    void drawRect(const DwRect& rect) override;
    void didMoveToWindow() override;

private:
    using StateMetrics = std::pair<unsigned, SysBarMetrics>;
    static Ref<SysImage> lookUp(const std::map<StateMetrics, Ref<SysImage>>& images, unsigned state,
                                SysBarMetrics metrics);
    void applyTitleAttributes();

    void rebuild(bool animated = false);
    Ref<SysView> viewForItem(const Ref<SysBarButtonItem>& item, const SysAction<>& action);
    void watch(const Ref<SysNavigationItem>& item);

    std::vector<Ref<SysNavigationItem>> _items;
    WeakRef<SysNavigationBarDelegate> _delegate;
    bool _translucent = false;
    Ref<SysView> _leftView;
    Ref<SysView> _rightView;
    Ref<SysView> _titleView;
    Ref<SysNavigationButton> _backButton;
    /// The title label the bar made, while no title view stands in its place.
    Ref<SysLabel> _titleLabel;
    SysTextAttributes _titleAttributes;
    std::map<StateMetrics, Ref<SysImage>> _backgrounds;
    std::map<StateMetrics, Ref<SysImage>> _buttonBackgrounds;
    std::map<StateMetrics, Ref<SysImage>> _backButtonBackgrounds;
};

} // namespace ludora
