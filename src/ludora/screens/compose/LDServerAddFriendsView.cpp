/*
 * Stacks a section header, a centred help text and a button from the top down. The three subviews
 * are made once in didConstruct, and layoutSubviews places them afresh from the current header
 * text and the measured help text, each frame starting from the bottom of the one above. Layout
 * dereferences the three without a check, so none of them may be null when it runs.
 */
#include "ludora/screens/compose/LDServerAddFriendsView.h"

#include "ludora/controls/LDButton.h"
#include "ludora/controls/LDLabel.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDSectionHeader.h"

#include <cmath>

namespace ludora {

namespace {

constexpr double headerHeight = 20;
constexpr double buttonGap = 4;
constexpr double buttonHeight = 46;
constexpr double helpFontSize = 16;

} // namespace

LDServerAddFriendsView::LDServerAddFriendsView(Ref<LDUITheme> theme)
    : _theme(std::move(theme)) {}

void LDServerAddFriendsView::didConstruct() {
    SysView::didConstruct();
    _friendImportSectionHeader = make<LDSectionHeader>();
    _friendImportSectionHeader->setTheme(_theme);
    // A stand-in that the owner always replaces.
    _friendImportSectionHeader->setPrimaryText("Vozivav uv Uzed");

    _friendImportButton = make<LDButton>(_theme);

    auto help = make<LDLabel>();
    help->setTextAlignment(SysTextAlignment::center);
    help->setLineBreakMode(TyLineBreakMode::wordWrap);
    help->setNumberOfLines(0);
    help->setBackgroundColor(SysColor::clearColor());
    help->setOpaque(false);
    // Without a theme the label keeps its own font and colours.
    if (_theme) {
        help->setFont(_theme->font(LDThemeFont::headerLabelFontOfSize, helpFontSize));
        help->setTextColor(_theme->color(LDThemeColor::infoTextColor));
        help->setShadowColor(_theme->color(LDThemeColor::embossColor));
    }
    help->setShadowOffset({0, 1});
    _friendImportHelpLabel = help;

    addSubview(_friendImportSectionHeader);
    addSubview(_friendImportButton);
    addSubview(_friendImportHelpLabel);
}

void LDServerAddFriendsView::layoutSubviews() {
    const DwRect b = bounds();
    DwRect header;
    const auto& title = _friendImportSectionHeader->primaryText();
    // A missing and an empty title count alike as no header.
    bool hidden = !title || title->empty();
    _friendImportSectionHeader->setHidden(hidden);
    if (!hidden) {
        header = {b.minX(), 0, b.width(), headerHeight};
        _friendImportSectionHeader->setFrame(header);
    }
    // With bounds 320 wide, a shown header and help text of 201 by 40, x is floor(59.5) = 59, the
    // text spans 20 to 60 and the button 64 to 110. The floor drops the half point that centring
    // leaves.
    DwSize help = _friendImportHelpLabel->sizeThatFits(b.size);
    DwRect helpFrame{b.minX() + std::floor((b.width() - help.width) * 0.5), header.maxY(), help.width, help.height};
    _friendImportHelpLabel->setFrame(helpFrame);
    _friendImportButton->setFrame({b.minX(), helpFrame.maxY() + buttonGap, b.width(), buttonHeight});
}

} // namespace ludora
