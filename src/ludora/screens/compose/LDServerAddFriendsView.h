#pragma once

#include "ludora/host/ui/SysView.h"

namespace ludora {

class LDButton;
class LDSectionHeader;
class LDUITheme;
class SysLabel;

/// The import-friends panel below a friend request's message: a section header, a help text and a
/// button, stacked. Its owner fills the texts and the button's action.
class LDServerAddFriendsView : public SysView {
public:
    explicit LDServerAddFriendsView(Ref<LDUITheme> theme);
    void didConstruct() override;

    /// Without a header text the header is hidden and the help text starts at the top.
    void layoutSubviews() override;

    const Ref<LDButton>& friendImportButton() const { return _friendImportButton; }
    void setFriendImportButton(Ref<LDButton> button) { _friendImportButton = std::move(button); }
    const Ref<SysLabel>& friendImportHelpLabel() const { return _friendImportHelpLabel; }
    void setFriendImportHelpLabel(Ref<SysLabel> label) { _friendImportHelpLabel = std::move(label); }
    const Ref<LDSectionHeader>& friendImportSectionHeader() const { return _friendImportSectionHeader; }
    void setFriendImportSectionHeader(Ref<LDSectionHeader> header) { _friendImportSectionHeader = std::move(header); }
    const Ref<LDUITheme>& theme() const { return _theme; }
    void setTheme(Ref<LDUITheme> theme) { _theme = std::move(theme); }

private:
    Ref<LDButton> _friendImportButton;
    Ref<SysLabel> _friendImportHelpLabel;
    Ref<LDSectionHeader> _friendImportSectionHeader;
    Ref<LDUITheme> _theme;
};

} // namespace ludora
