#pragma once

#include "ludora/tables/LDSectionArrayDataSource.h"

#include <cstdint>

namespace ludora {

/// Switches one table between several data sources. The table shows this source's own header and
/// content sections, then the current source's sections, then its own status and footer sections.
class LDTableViewControllerMultiDataSource : public LDSectionArrayDataSource {
public:
    using DataSources = std::vector<Ref<LDTableViewControllerDataSource>>;

    /// "<base> (current(<index>):<source>)", or "<out of bounds>" in place of the source.
    std::string description() const override;

    /// None when the index lies outside the sources.
    Ref<LDTableViewControllerDataSource> currentDataSource() const;
    /// The current source's sections (none without a current source).
    Sections currentMultiSections() const;
    /// The own content sections followed by the current source's sections.
    Sections contentSections() const override;

    /// Refreshes every source (not the own content sections); the handler gets the first error.
    void refreshDataWithCompletionHandlerAndError(ErrorHandler handler) override;
    /// Refreshes only the current source; without one the handler runs at once with no error.
    void refreshCurrentDataSourceWithCompletionHandlerAndError(ErrorHandler handler);

    /// Lets the current source prepare the status view; the context is the current index, so that
    /// a source switched during loading is not given a stale status afterwards.
    std::optional<std::uint64_t>
    contextForTableViewUpdateStatusViewBeforeLoading(const Ref<LDTableView>& table,
                                                     const Ref<SysView>& statusView) override;
    bool tableViewUpdateStatusViewAfterLoadingContextWithError(const Ref<LDTableView>& table,
                                                               const Ref<SysView>& statusView, std::uint64_t context,
                                                               const Ref<SysError>& error) override;

    /// The current source's pass; with sections of its own this source splits the paths itself, since
    /// the current source knows nothing of the sections in front of its own.
    void tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(const Ref<LDTableView>& table,
                                                                           const std::vector<SysIndexPath>& paths,
                                                                           std::function<void()> handler) override;

    /// Passed to the current source when it takes visible sections; otherwise none and nothing.
    std::optional<SectionSet> visibleSections() const override;
    void setVisibleSections(std::optional<SectionSet> sections) override;
    bool answersVisibleSections() const override;

    const DataSources& sectionDataSources() const { return _sectionDataSources; }
    void setSectionDataSources(DataSources sources) { _sectionDataSources = std::move(sources); }
    std::int32_t currentDataSourceIndex() const { return _currentDataSourceIndex; }
    void setCurrentDataSourceIndex(std::int32_t index) { _currentDataSourceIndex = index; }

private:
    /// The current source as a section array, when it is one that takes visible sections.
    Ref<LDSectionArrayDataSource> currentSectionArray() const;
    std::uint64_t currentContext() const { return std::uint64_t(std::int64_t(_currentDataSourceIndex)); }

    DataSources _sectionDataSources;
    std::int32_t _currentDataSourceIndex = 0;
};

} // namespace ludora
