#pragma once

#include "ludora/tables/LDTopCapListTableSection.h"

#include <vector>

namespace ludora {

/// A top-cap list with titles. Its title shows either as the first row (a cap cell with the title, the
/// secondary and the abbreviated title) under a 20-point gap, or, by default, as a 42-point section header.
class LDTitledTableSection : public LDTopCapListTableSection {
public:
    /// The title row is used on the tablet in the service's own application.
    LDTitledTableSection();

    /// The items left by a search, for subclasses that filter.
    const std::vector<Ref<SysObject>>& visibleItems() const { return _visibleItems; }
    void setVisibleItems(std::vector<Ref<SysObject>> items) { _visibleItems = std::move(items); }
    const std::optional<std::string>& title() const { return _title; }
    void setTitle(std::optional<std::string> title) { _title = std::move(title); }
    const std::optional<std::string>& secondaryTitle() const { return _secondaryTitle; }
    void setSecondaryTitle(std::optional<std::string> title) { _secondaryTitle = std::move(title); }
    const std::optional<std::string>& abbreviatedTitle() const { return _abbreviatedTitle; }
    void setAbbreviatedTitle(std::optional<std::string> title) { _abbreviatedTitle = std::move(title); }
    bool usesTopCapTitle() const { return _usesTopCapTitle; }
    void setUsesTopCapTitle(bool uses) { _usesTopCapTitle = uses; }
    /// Kept for subclasses.
    int loadingState() const { return _loadingState; }
    void setLoadingState(int state) { _loadingState = state; }

    int sectionHeaderRowCountInTableView(const Ref<LDTableView>& table) override;
    double sectionHeaderHeightInTableView(const Ref<LDTableView>& table) override;
    std::optional<std::string> currentSectionHeaderTitleInTableView(const Ref<LDTableView>& table) override;
    std::optional<std::string> currentSectionHeaderSecondaryTitleInTableView(const Ref<LDTableView>& table) override;
    std::optional<std::string> currentSectionHeaderAbbreviatedTitleInTableView(const Ref<LDTableView>& table) override;
    /// A header with the current title, unless the title shows as a row.
    Ref<SysView> sectionHeaderViewInTableView(const Ref<LDTableView>& table) override;
    std::optional<std::string> sectionHeaderTitleInTableView(const Ref<LDTableView>& table) override;

private:
    std::vector<Ref<SysObject>> _visibleItems;
    std::optional<std::string> _title;
    std::optional<std::string> _secondaryTitle;
    std::optional<std::string> _abbreviatedTitle;
    bool _usesTopCapTitle = false;
    int _loadingState = 0;
};

} // namespace ludora
