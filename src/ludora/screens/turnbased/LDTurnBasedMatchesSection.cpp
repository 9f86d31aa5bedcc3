/*
 * Feeds one group of matches to the table and passes what the player does with a row up the
 * responder chain. It changes no match itself: the list screen answers the actions and edits the
 * section's list.
 */
#include "ludora/screens/turnbased/LDTurnBasedMatchesSection.h"

#include "ludora/controls/LDActionRouting.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDTurnBasedMatch.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchCellContents.h"
#include "ludora/tables/LDTableView.h"

namespace ludora {

// Title and height both depend on the list being empty, so a group without matches takes no header
// space.
std::optional<std::string> LDTurnBasedMatchesSection::sectionHeaderTitleInTableView(const Ref<LDTableView>&) {
    return _matches.empty() ? std::nullopt : _sectionTitle;
}

double LDTurnBasedMatchesSection::sectionHeaderHeightInTableView(const Ref<LDTableView>&) {
    return _matches.empty() ? 0.0 : 42.0;
}

// A path past the end gives null, which the selection and swipe methods take as nothing to do.
Ref<LDTurnBasedMatch> LDTurnBasedMatchesSection::matchAt(const SysIndexPath& path) const {
    return path.row() < _matches.size() ? _matches[path.row()] : nullptr;
}

Ref<SysView> LDTurnBasedMatchesSection::tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>&,
                                                                                   const Ref<SysView>& contents,
                                                                                   const Ref<LDTableViewCell>&,
                                                                                   const SysIndexPath& path) {
    // Contents that are missing or of another type fail the cast and are replaced by a new row.
    // Match, style and players are then set on new and reused rows alike, so nothing of the
    // previous match stays.
    auto row = std::dynamic_pointer_cast<LDTurnBasedMatchCellContents>(contents);
    if (!row)
        row = LDTurnBasedMatchCellContents::turnBasedMatchCellContentWithTheme(LDUITheme::sharedTheme());
    row->setMatch(matchAt(path));
    row->setSectionStyle(_sectionStyle);
    row->setPlayers(_players);
    return row;
}

void LDTurnBasedMatchesSection::tableViewDidSelectIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) {
    if (Ref<LDTurnBasedMatch> match = matchAt(path))
        _ldSendActionViaResponder(didSelectMatch, table, match);
}

// The match stays in the list here; the receiver gets the path and the section so that it can take
// out the row.
void LDTurnBasedMatchesSection::tableViewDidSwipeToDeleteRow(const Ref<LDTableView>& table, const SysIndexPath& path) {
    Ref<LDTurnBasedMatch> match = matchAt(path);
    if (!match)
        return;
    _ldSendActionViaResponder(tableViewDidDeleteMatchWithIndexPathFromSection, table, table, match, path,
                              self<LDTurnBasedMatchesSection>());
}

std::string LDTurnBasedMatchesSection::description() const {
    std::string text = SysFormat("    <%@ %lx matches:\n", className(), reinterpret_cast<std::uintptr_t>(this));
    for (const Ref<LDTurnBasedMatch>& match : _matches)
        text += SysFormat("%@\n", match->description());
    return text;
}

} // namespace ludora
