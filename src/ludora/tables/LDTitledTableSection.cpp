/*
 * Shows a section's title in one of two forms picked by `_usesTopCapTitle`: a cap row among the
 * section's rows, or a header view above them. Row count, header height, header view and plain
 * title each test that flag, so the two forms don't appear together. The base class builds the cap
 * row from the current-title methods and shifts its item rows by the header row count given here.
 */
#include "ludora/tables/LDTitledTableSection.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDGame.h"
#include "ludora/tables/LDSectionHeader.h"

namespace ludora {

LDTitledTableSection::LDTitledTableSection()
    : _usesTopCapTitle(SysScreen::isPad() && LDGame::isArenet()) {}

int LDTitledTableSection::sectionHeaderRowCountInTableView(const Ref<LDTableView>& table) {
    return _usesTopCapTitle && sectionItemCountInTableView(table) > 0 ? 1 : 0;
}

double LDTitledTableSection::sectionHeaderHeightInTableView(const Ref<LDTableView>& table) {
    return _usesTopCapTitle ? LDTopCapListTableSection::sectionHeaderHeightInTableView(table) : 42.0;
}

// Returns `_title` directly because the base would ask `sectionHeaderTitleInTableView`, which
// answers nullopt in cap mode and would leave the cap row without its title.
std::optional<std::string> LDTitledTableSection::currentSectionHeaderTitleInTableView(const Ref<LDTableView>&) {
    return _title;
}

std::optional<std::string>
LDTitledTableSection::currentSectionHeaderSecondaryTitleInTableView(const Ref<LDTableView>&) {
    return _secondaryTitle;
}

std::optional<std::string>
LDTitledTableSection::currentSectionHeaderAbbreviatedTitleInTableView(const Ref<LDTableView>&) {
    return _abbreviatedTitle;
}

Ref<SysView> LDTitledTableSection::sectionHeaderViewInTableView(const Ref<LDTableView>& table) {
    if (!_usesTopCapTitle) {
        // Subclasses give their title by overriding the current title, so the header asks for that.
        std::optional<std::string> title = currentSectionHeaderTitleInTableView(table);
        if (title && !title->empty()) {
            auto header = make<LDSectionHeader>();
            header->setTheme(LDUITheme::sharedTheme());
            header->setPrimaryText(*title);
            return header;
        }
    }
    return LDTopCapListTableSection::sectionHeaderViewInTableView(table);
}

std::optional<std::string> LDTitledTableSection::sectionHeaderTitleInTableView(const Ref<LDTableView>&) {
    if (_usesTopCapTitle)
        return std::nullopt;
    return _title;
}

} // namespace ludora
