#pragma once

#include "ludora/controls/LDPlayerCellContentView.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"

#include <functional>

namespace ludora {

class LDInviteButton;
class LDTouchInterceptView;
class SysActivityIndicatorView;

/// The row of one player on the multiplayer screens: a friend to tick, or a player slot with its
/// invitation. Line 0 holds the player's status message or, with `showsInviteStatus`, the invitation's
/// state (with a spinner after it while something is pending); line 1 the name; line 2 the alias or the
/// rank. One pill button beside the contents, in their superview, invites or uninvites; an uninvite asks
/// to be confirmed, and while it does a clear view over the window takes every other touch and ends the
/// confirmation. Main thread only.
class LDFriendPickerCellContents : public LDPlayerCellContentView {
public:
    using RowHandler = std::function<void(std::uint32_t index)>;

    explicit LDFriendPickerCellContents(int count = 3);
    ~LDFriendPickerCellContents() override;

    /// The three-line player row in the shared theme.
    static Ref<LDFriendPickerCellContents> friendPickerContentView();

    void updateLines() override;
    void setTheme(Ref<LDUITheme> theme) override;

    std::int32_t inviteStatus() const { return _inviteStatus; }
    /// Shows the status's label (with `showsInviteStatus`), its spinner and its button face.
    void setInviteStatus(std::int32_t status);
    void setInviteStatus(LDInviteStatus status) { setInviteStatus(static_cast<std::int32_t>(status)); }
    bool hasStatusForInviteButton() const;
    bool hasStatusForUninviteButton() const;

    bool showsSelectionIcon() const { return _showsSelectionIcon; }
    void setShowsSelectionIcon(bool shows) { _showsSelectionIcon = shows; }
    bool showsInviteStatus() const { return _showsInviteStatus; }
    void setShowsInviteStatus(bool shows) { _showsInviteStatus = shows; }
    bool showsInviteButton() const { return _showsInviteButton; }
    void setShowsInviteButton(bool shows);
    bool showsUninviteButton() const { return _showsUninviteButton; }
    void setShowsUninviteButton(bool shows);
    bool padsForInvisibleSelectionIcon() const { return _padsForInvisibleSelectionIcon; }
    void setPadsForInvisibleSelectionIcon(bool pads) { _padsForInvisibleSelectionIcon = pads; }
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool shouldShowRank() const { return _shouldShowRank; }
    void setShouldShowRank(bool shows) { _shouldShowRank = shows; }
    std::uint32_t index() const { return _index; }
    void setIndex(std::uint32_t index) { _index = index; }
    const Ref<SysImage>& selectionIcon() const { return _selectionIcon; }
    void setSelectionIcon(Ref<SysImage> icon) { _selectionIcon = std::move(icon); }
    const std::optional<std::string>& rankString() const { return _rankString; }
    void setRankString(std::optional<std::string> rank) { _rankString = std::move(rank); }
    const Ref<LDTouchInterceptView>& touchInterceptView() const { return _touchInterceptView; }
    void setTouchInterceptView(Ref<LDTouchInterceptView> view) { _touchInterceptView = std::move(view); }
    /// Called with `index` when the invite face is pressed.
    const RowHandler& inviteButtonHandler() const { return _inviteButtonHandler; }
    void setInviteButtonHandler(RowHandler handler) { _inviteButtonHandler = std::move(handler); }
    /// Called with `index` when an uninvite is confirmed.
    const RowHandler& uninviteButtonHandler() const { return _uninviteButtonHandler; }
    void setUninviteButtonHandler(RowHandler handler) { _uninviteButtonHandler = std::move(handler); }

    /// The row's button; none before it was first needed.
    const Ref<LDInviteButton>& inviteButton() const { return _inviteButton; }
    /// The invite face is up.
    bool showingInviteButton() const;
    /// The uninvite (or confirming) face is up.
    bool showingUninviteButton() const;
    bool showingConfirmButton() const { return _showingConfirmButton; }
    bool showingActivityIndicator() const { return _showingActivityIndicator; }
    const Ref<SysActivityIndicatorView>& activityView() const { return _activityView; }
    void setShowingActivityIndicator(bool showing);

    /// Makes the button when missing and puts it in the contents' superview.
    void createInviteMatchConfirmButton();
    void updateInviteButton() { updateInviteButtonAnimated(false); }
    /// Chooses the button's face for the status and the flags, and makes room for it on line 1.
    void updateInviteButtonAnimated(bool animated);
    /// Ends (`true`) or starts the confirmation of an uninvite.
    void setConfirmButtonHidden(bool hidden);
    void setTouchesIntercepted(bool intercepted);
    void inviteButtonPushed();
    void layoutInviteButtonAnimated(bool animated);
    void layoutInviteButton();

    DwRect selectionIconRectForContentRect(const DwRect& content) const;
    DwRect imageRectForContentRect(const DwRect& content) const override;
    DwRect textRectForContentRect(const DwRect& content) const override;

    void layoutSubviews() override;
    void drawRect(const DwRect& rect) override;
    /// Places the spinner after line 0's text the first time the line is drawn after a status change.
    void drawLineIndexInRectHighlighted(std::uint32_t index, DwRect& rect, bool highlighted) override;
    Ref<SysView> hitTestWithEvent(DwPoint point, const Ref<SysEvent>& event) override;
    /// The button goes with the contents, and so does a confirmation under way.
    void removeFromSuperview() override;
    /// A button made before the contents had a place joins them there.
    void didMoveToSuperview() override;
    void prepareForReuse() override;
    unsigned accessibilityTraits() const override;

protected:
    /// The three-line row of class `View` in the shared theme.
    template <class View> static Ref<View> makeRow() {
        Ref<LDUITheme> theme = LDUITheme::sharedTheme();
        auto view = threeLineContentViewWithThemeShouldHighlight<View>(theme, false);
        setUpPlayerRow(view);
        view->setTheme(theme); // the first line's place is known only now
        return view;
    }
    /// Line 2 as the rank, when the row shows it.
    void showRankIfAsked();

private:
    bool buttonVisible() const;
    bool showsSelectionBox() const { return _showsSelectionIcon && _selectionIcon; }

    std::int32_t _inviteStatus = 0;
    bool _showsSelectionIcon = false;
    bool _showsInviteStatus = false;
    bool _showsInviteButton = false;
    bool _showsUninviteButton = false;
    bool _padsForInvisibleSelectionIcon = false;
    bool _enabled = true;
    Ref<SysImage> _selectionIcon;
    bool _showingActivityIndicator = false;
    Ref<SysActivityIndicatorView> _activityView;
    DwSize _firstLineOffset;
    Ref<LDInviteButton> _inviteButton;
    bool _showingInviteButton = false; // the button carries the invite title
    bool _showingConfirmButton = false;
    std::uint32_t _index = 0;
    RowHandler _inviteButtonHandler;
    RowHandler _uninviteButtonHandler;
    Ref<LDTouchInterceptView> _touchInterceptView;
    std::optional<std::string> _rankString;
    bool _shouldShowRank = false;
};

} // namespace ludora
