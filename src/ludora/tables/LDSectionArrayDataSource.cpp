/*
 * Presents header, content, status and footer sections to a table as one list in that order, and
 * spreads refresh and preparation work over sections. The count, sections() and
 * tableViewSectionAtIndex must agree on the order, since the table's indexes are resolved against
 * it. Both kinds of work share LDPendingCompletion: each part reports when it is done, and the
 * caller's handler runs after the last one.
 */
#include "ludora/tables/LDSectionArrayDataSource.h"

#include "ludora/controls/LDIndexPathAdditions.h"
#include "ludora/core/LDLog.h"
#include "ludora/tables/LDEmptyTableSection.h"
#include "ludora/tables/LDStatusSection.h"
#include "ludora/tables/LDTableSection.h"
#include "ludora/tables/LDTableView.h"

#include <algorithm>

namespace ludora {

namespace {

/// Counts down the parts of one piece of work and runs its handler when the last has finished,
/// keeping the first error that any part gave.
struct LDPendingCompletion {
    std::size_t pending = 0;
    Ref<SysError> firstError;
    LDTableViewControllerDataSource::ErrorHandler handler;

    // A null error leaves firstError open for a later one. Calls beyond the expected number return
    // at pending == 0, so the unsigned count cannot wrap round.
    void finish(const Ref<SysError>& error) {
        if (!firstError)
            firstError = error;
        if (pending == 0 || --pending > 0)
            return;
        if (auto h = std::move(handler)) {
            handler = nullptr;
            h(firstError);
        }
    }
};

} // namespace

// Hidden sections are counted too, because tableViewSectionAtIndex puts an empty section in their
// place and the indexes of the others stay the same.
int LDSectionArrayDataSource::numberOfSectionsInTableView(const Ref<LDTableView>&) {
    return int(_headerSections.size() + contentSections().size() + _footerSections.size() + (_statusSection ? 1 : 0));
}

LDSectionArrayDataSource::Sections LDSectionArrayDataSource::sections() const {
    Sections all = _headerSections;
    Sections content = contentSections();
    all.insert(all.end(), content.begin(), content.end());
    if (_statusSection)
        all.push_back(_statusSection);
    all.insert(all.end(), _footerSections.begin(), _footerSections.end());
    return all;
}

// With 1 header, 2 content sections, a status and 1 footer, index 0 is the header, 1 and 2 the
// content, 3 the status and 4 the footer (4 - 1 - 2 - 1 = 0). An index outside the list leaves
// section null.
Ref<LDTableSection> LDSectionArrayDataSource::tableViewSectionAtIndex(const Ref<LDTableView>&, int index) {
    const Sections content = contentSections();
    const int headers = int(_headerSections.size());
    const int contents = int(content.size());
    const int status = _statusSection ? 1 : 0;
    Ref<LDTableSection> section;
    if (index < 0)
        section = nullptr;
    else if (index < headers)
        section = _headerSections[index];
    else if (index < headers + contents)
        section = content[index - headers];
    else if (status && index == headers + contents)
        section = _statusSection;
    else if (int footer = index - headers - contents - status; footer < int(_footerSections.size()))
        section = _footerSections[footer];
    if (auto visible = visibleSections(); visible && !visible->contains(section))
        return LDEmptyTableSection::sharedEmptySection();
    return section;
}

void LDSectionArrayDataSource::refreshDataWithCompletionHandlerAndError(ErrorHandler handler) {
    const Sections content = contentSections();
    if (content.empty()) {
        if (handler)
            handler(nullptr);
        return;
    }
    auto completion = std::make_shared<LDPendingCompletion>();
    // Set to the full number before the loop, so a section that answers at once cannot bring the
    // count to zero early.
    completion->pending = content.size();
    completion->handler = std::move(handler);
    for (const auto& section : content) {
        if (!section) {
            completion->finish(nullptr);
            continue;
        }
        section->refreshDataWithCompletionHandlerAndError(
            [completion](const Ref<SysError>& error) { completion->finish(error); });
    }
}

void LDSectionArrayDataSource::tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(
    const Ref<LDTableView>& table, const std::vector<SysIndexPath>& paths, std::function<void()> handler) {
    prepareExpensiveContentBySection(table, paths, std::move(handler));
}

void LDSectionArrayDataSource::prepareExpensiveContentBySection(const Ref<LDTableView>& table,
                                                                const std::vector<SysIndexPath>& paths,
                                                                std::function<void()> handler) {
    const Sections all = sections();
    const std::uint32_t sequence = table ? table->loadingSequenceNumber() : 0;

    // One extra count stands for this call itself, so that sections answering at once cannot run the
    // handler before every run has been handed out.
    auto completion = std::make_shared<LDPendingCompletion>();
    completion->pending = 1;
    // The closure holds the table and this source until the work ends. A changed sequence number
    // is only logged; the handler still runs.
    completion->handler = [handler = std::move(handler), table, sequence,
                           source = self<LDSectionArrayDataSource>()](const Ref<SysError>&) {
        if (table && table->loadingSequenceNumber() != sequence)
            LD_LOG(LDLogBitError, "Out-of-order prepareExpensiveContents in %@ with %@", table, source);
        if (handler)
            handler();
    };

    // Sorting brings the paths of one section together, so a section gets a single call with all
    // its paths.
    std::vector<SysIndexPath> sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    for (auto begin = sorted.begin(); begin != sorted.end();) {
        const std::size_t sectionIndex = _ldSection(*begin);
        auto end = std::find_if(begin, sorted.end(),
                                [sectionIndex](const SysIndexPath& path) { return _ldSection(path) != sectionIndex; });
        std::vector<SysIndexPath> run(begin, end);
        begin = end;
        // Skipped before pending goes up, so a path past the last section leaves nothing to wait
        // for.
        if (sectionIndex >= all.size())
            continue;
        const Ref<LDTableSection>& section = all[sectionIndex];
        ++completion->pending;
        if (!section) {
            completion->finish(nullptr);
            continue;
        }
        std::vector<SysIndexPath> columns;
        for (const auto& path : run) {
            if (path.length() == 3) {
                columns.push_back(path);
                continue;
            }
            const int row = int(_ldRow(path));
            // The section's own column count wins over the table's default; with neither, the
            // count is 0 and the row path is passed on as it is.
            const int count =
                section->tableViewNumberOfColumnsForRow(table, row).value_or(table ? table->defaultColumnCount() : 0);
            if (count <= 0) {
                columns.push_back(path);
                continue;
            }
            for (const auto& column : _ldIndexPathsForColumnCount(path, std::size_t(count)))
                columns.push_back(column);
        }
        section->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(
            table, columns, [completion] { completion->finish(nullptr); });
    }
    // Gives back the extra count. With two sections that both answered at once, pending went 1, 2,
    // 1, 2, 1, and only this call brings it to 0.
    completion->finish(nullptr);
}

// No expiration date counts as expired; a date equal to the current time does not yet.
bool LDSectionArrayDataSource::isExpired() const {
    return !_expirationDate || *_expirationDate < std::chrono::system_clock::now();
}

} // namespace ludora
