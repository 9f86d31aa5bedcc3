#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/tables/LDTableViewControllerDataSource.h"

#include <chrono>
#include <optional>
#include <set>
#include <vector>

namespace ludora {

class LDStatusSection;
class LDTableSection;

/// The standard data source of a section-based table: header sections, content sections, an optional
/// status section and footer sections, answered in that order. Only the content sections are refreshed.
/// A set of visible sections hides the others (they answer the shared empty section) without moving
/// any section's index, which is how a search narrows the table.
class LDSectionArrayDataSource : public SysObject, public LDTableViewControllerDataSource {
public:
    using Sections = std::vector<Ref<LDTableSection>>;
    using SectionSet = std::set<Ref<LDTableSection>>;
    using Date = std::chrono::system_clock::time_point;

    int numberOfSectionsInTableView(const Ref<LDTableView>& table) override;
    /// The section at `index`, or the shared empty section when visible sections are set without it.
    Ref<LDTableSection> tableViewSectionAtIndex(const Ref<LDTableView>& table, int index) override;
    /// Header, content, status and footer sections as one new list.
    Sections sections() const;

    /// Refreshes every content section; the handler gets the first error any of them gave.
    void refreshDataWithCompletionHandlerAndError(ErrorHandler handler) override;
    /// Hands each section the visible paths of its own rows, one path per column; the handler runs
    /// once, after every section has finished.
    void tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(const Ref<LDTableView>& table,
                                                                           const std::vector<SysIndexPath>& paths,
                                                                           std::function<void()> handler) override;

    /// Stale when no date is set or the date has passed.
    bool isExpired() const override;
    std::optional<Date> expirationDate() const override { return _expirationDate; }
    void setExpirationDate(std::optional<Date> date) override { _expirationDate = date; }

    virtual Sections contentSections() const { return _contentSections; }
    void setContentSections(Sections sections) { _contentSections = std::move(sections); }
    const Sections& headerSections() const { return _headerSections; }
    void setHeaderSections(Sections sections) { _headerSections = std::move(sections); }
    const Sections& footerSections() const { return _footerSections; }
    void setFooterSections(Sections sections) { _footerSections = std::move(sections); }
    const Ref<LDStatusSection>& statusSection() const { return _statusSection; }
    void setStatusSection(Ref<LDStatusSection> section) { _statusSection = std::move(section); }

    /// None shows every section.
    virtual std::optional<SectionSet> visibleSections() const { return _visibleSections; }
    virtual void setVisibleSections(std::optional<SectionSet> sections) { _visibleSections = std::move(sections); }
    /// Whether setting visible sections narrows the table; a data source that forwards them may not.
    virtual bool answersVisibleSections() const { return true; }

protected:
    /// The section-array algorithm of the expensive-content pass, for subclasses that change the default.
    void prepareExpensiveContentBySection(const Ref<LDTableView>& table, const std::vector<SysIndexPath>& paths,
                                          std::function<void()> handler);

private:
    Sections _contentSections;
    Sections _headerSections;
    Sections _footerSections;
    std::optional<SectionSet> _visibleSections;
    std::optional<Date> _expirationDate;
    Ref<LDStatusSection> _statusSection;
};

} // namespace ludora
