#pragma once

#include "ludora/host/ui/SysView.h"

#include <optional>
#include <string>
#include <vector>

namespace ludora {

class SysActivityIndicatorView;
class SysButton;
class SysFont;
class SysImage;
class SysImageView;
class SysLabel;
class SysTableView;

/// The kinds of connection button a panel can show.
enum LDConnectionButtonType : int {
    LDConnectionButtonTypeOnline = 1,
    LDConnectionButtonTypeNearby = 2,
};

/// One panel of the peer picker: an optional title, message and icon, a row of connection buttons, a peer table
/// in a framed well, an activity indicator and up to two push buttons. Each element is made when first asked
/// for; any change marks the panel for layout, which `layoutIfNeeded` does from top to bottom, growing the panel
/// from the alert's preferred size as far as its contents need. The panel attaches no actions: its owner does.
class LDContentView : public SysView {
public:
    /// Any of them may be none.
    LDContentView(std::optional<std::string> title, std::optional<std::string> message, Ref<SysImage> icon,
                  std::optional<std::string> cancelButtonTitle, std::optional<std::string> otherButtonTitle);
    void didConstruct() override;

    /// Replaces the connection buttons by one of each type, in order; an empty list removes them.
    void setConnectionButtonTypes(const std::vector<int>& types);
    const std::vector<Ref<SysButton>>& connectionButtons() const { return _connectionButtons; }

    std::optional<std::string> title() const;
    /// None removes the title.
    void setTitle(std::optional<std::string> title);
    std::optional<std::string> message() const;
    void setMessage(std::optional<std::string> message);
    Ref<SysImage> icon() const;
    void setIcon(Ref<SysImage> icon);
    /// 0 is no limit; also 0 while there is no title. Setting it before there is a title does nothing.
    int numberOfTitleLines() const;
    void setNumberOfTitleLines(int lines);
    int numberOfMessageLines() const;
    void setNumberOfMessageLines(int lines);
    /// Made on first use; starts or stops it.
    void showActivityIndicator(bool show);
    /// The peer table, made on first use inside its well.
    Ref<SysTableView> table();

    Ref<SysFont> titleFont() const;
    Ref<SysFont> messageFont() const;

    const Ref<SysButton>& cancelButton() const { return _cancelButton; }
    const Ref<SysButton>& otherButton() const { return _otherButton; }
    const Ref<SysActivityIndicatorView>& activityIndicator() const { return _activityIndicator; }
    const Ref<SysLabel>& titleLabel() const { return _titleLabel; }
    const Ref<SysLabel>& messageLabel() const { return _messageLabel; }
    const Ref<SysImageView>& iconView() const { return _iconView; }
    const Ref<SysImageView>& tableWellView() const { return _tableWellView; }
    bool hasTable() const { return _table != nullptr; }

    /// Whether an element changed since the last layout.
    bool panelNeedsLayout() const { return _panelNeedsLayout; }
    /// Lays the panel out when an element changed, then whatever else of it asked.
    void layoutIfNeeded() override;
    /// Places every element and sizes the panel.
    void layout();

    /// The width a title or message line has: the alert's preferred content width less the margins.
    static double maxTextWidth();

    /// The tag of the clipping view in the well.
    static constexpr int tableClipTag = 10001;

private:
    void _createTitleLabelIfNeeded();
    void _createMessageLabelIfNeeded();
    void _createCancelButtonWithTitle(const std::optional<std::string>& title);
    void _createOtherButtonWithTitle(const std::optional<std::string>& title);
    Ref<SysButton> _createButton(bool isDefault);
    Ref<SysButton> _createConnectionButtonWithType(int type);
    Ref<SysLabel> makeTextLabel(const Ref<SysFont>& font);
    double textHeight(const Ref<SysLabel>& label, double width) const;
    void changed() { _panelNeedsLayout = true; }

    Ref<SysLabel> _titleLabel, _messageLabel;
    Ref<SysImageView> _iconView;
    Ref<SysButton> _cancelButton, _otherButton;
    Ref<SysTableView> _table;
    Ref<SysImageView> _tableWellView;
    std::vector<Ref<SysButton>> _connectionButtons;
    Ref<SysActivityIndicatorView> _activityIndicator;
    std::optional<std::string> _initialTitle, _initialMessage, _initialCancel, _initialOther;
    Ref<SysImage> _initialIcon;
    bool _panelNeedsLayout = false;
};

} // namespace ludora
