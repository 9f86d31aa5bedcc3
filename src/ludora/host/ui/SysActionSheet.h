#pragma once

#include "ludora/host/ui/SysButtonPanel.h"

namespace ludora {

class SysActionSheet;
class SysLabel;
class SysTabBar;

/// What an action sheet tells its delegate, on the main thread; did-dismiss comes after the sheet
/// has gone from the screen.
class SysActionSheetDelegate {
public:
    virtual ~SysActionSheetDelegate() = default;
    /// The player pressed a button (not for a dismissal from code).
    virtual void actionSheetClickedButtonAtIndex(const Ref<SysActionSheet>&, int) {}
    virtual void willPresentActionSheet(const Ref<SysActionSheet>&) {}
    virtual void didPresentActionSheet(const Ref<SysActionSheet>&) {}
    virtual void actionSheetWillDismissWithButtonIndex(const Ref<SysActionSheet>&, int) {}
    virtual void actionSheetDidDismissWithButtonIndex(const Ref<SysActionSheet>&, int) {}
};

enum class SysActionSheetStyle { automatic = -1, defaultStyle = 0, blackTranslucent = 1, blackOpaque = 2 };

/// A choice of actions: a column of buttons rising from the bottom of the screen, or a box beside a
/// rectangle of a view. The destructive button comes first, then the others, the cancel button
/// last.
class SysActionSheet : public SysButtonPanel {
public:
    SysActionSheet() = default;
    SysActionSheet(std::optional<std::string> title, WeakRef<SysActionSheetDelegate> delegate,
                   std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                   std::vector<std::string> otherButtonTitles = {});

    const std::optional<std::string>& title() const { return _title; }
    void setTitle(std::optional<std::string> title);
    /// Not owned; cleared, the sheet tells nobody of anything.
    Ref<SysActionSheetDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(WeakRef<SysActionSheetDelegate> delegate) { _delegate = std::move(delegate); }
    SysActionSheetStyle actionSheetStyle() const { return _style; }
    void setActionSheetStyle(SysActionSheetStyle style);
    /// -1 when there is none.
    int destructiveButtonIndex() const { return _destructiveIndex; }
    int firstOtherButtonIndex() const;

    /// Along the bottom of the view's window, rising from below.
    void showInView(const Ref<SysView>& view);
    /// From a tab bar: on a handset it rises along the bottom of the bar's window and covers the
    /// bar; on a tablet it stands in a box above the bar.
    void showFromTabBar(const Ref<SysTabBar>& tabBar);
    /// In a box next to `rect` of `view`: below it when there is room, else above.
    void showFromRectInViewAnimated(const DwRect& rect, const Ref<SysView>& view, bool animated);

    void drawRect(const DwRect& rect) override;
    void didConstruct() override;

    static constexpr double boxWidth = 272;

protected:
    void place(bool animated) override;
    Ref<SysButton> makeButton(int index) override;
    Ref<SysColor> coverColor() const override;
    void tellClicked(int index) override;
    void tellWillPresent() override;
    void tellDidPresent() override;
    void tellWillDismiss(int index) override;
    void tellDidDismiss(int index) override;

private:
    Ref<SysActionSheet> me() { return std::static_pointer_cast<SysActionSheet>(self<SysView>()); }
    /// Lays the title and buttons out `width` wide; answers the height.
    double layOutColumn(double width);
    bool isDark() const {
        return _style == SysActionSheetStyle::blackTranslucent || _style == SysActionSheetStyle::blackOpaque;
    }

    std::optional<std::string> _title;
    WeakRef<SysActionSheetDelegate> _delegate;
    SysActionSheetStyle _style = SysActionSheetStyle::automatic;
    int _destructiveIndex = -1;
    Ref<SysLabel> _titleLabel;
    /// Where it is shown from, in window coordinates; none along the bottom.
    std::optional<DwRect> _anchor;
};

} // namespace ludora
