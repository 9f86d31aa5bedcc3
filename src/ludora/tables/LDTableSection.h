#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysIndexPath.h"
#include "ludora/host/ui/SysAction.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDTableView;
class LDTableViewCell;
class SysView;

/// Sent up the responder chain by a list section once it shows more of its rows, with the table and the
/// section's index; the section-based controller answers it by preparing the rows now in view.
inline const SysAction<Ref<LDTableView>, std::size_t> didShowMoreRowsForTableViewSection{
    "didShowMoreRowsForTableView:section:"};

/// How a row may be edited; the host table offers no editing of its own.
enum class LDTableViewCellEditingStyle { none = 0, deletion = 1, insertion = 2 };

/// Everything a section-based table asks about the rows of one section. A row's path has two indexes,
/// or three in a row of columns, the third being the column. Only the first three operations must be
/// answered; each other one has a default that stands for "not answered", and the callers rely on it.
class LDTableSection {
public:
    using ErrorHandler = std::function<void(const Ref<SysError>& error)>;

    virtual ~LDTableSection() = default;

    virtual int sectionRowCountInTableView(const Ref<LDTableView>& table) = 0;
    /// A row of columns gets the column count appended by the controller.
    virtual std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>& table, int row) = 0;
    /// The contents view for one column of a cell: `contents` (what the cell holds now, maybe none)
    /// when it is of the section's kind, else a new one.
    virtual Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table,
                                                                    const Ref<SysView>& contents,
                                                                    const Ref<LDTableViewCell>& cell,
                                                                    const SysIndexPath& path) = 0;

    /// The item shown at the path, if any.
    virtual Ref<SysObject> tableViewObjectForIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) {
        return nullptr;
    }
    /// Loads the section's data; the handler runs once. The default has nothing to load.
    virtual void refreshDataWithCompletionHandlerAndError(ErrorHandler handler) {
        if (handler)
            handler(nullptr);
    }
    /// Prepares what is costly to show in the rows at `paths`; the handler runs once. The default is ready at once.
    virtual void tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(
        const Ref<LDTableView>& table, const std::vector<SysIndexPath>& paths, std::function<void()> handler) {
        if (handler)
            handler();
    }
    /// None: the table's default column count.
    virtual std::optional<int> tableViewNumberOfColumnsForRow(const Ref<LDTableView>& table, int row) {
        return std::nullopt;
    }
    virtual double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) {
        return 0;
    }
    /// A finished cell, used as it is; none lets the controller make and prepare one.
    virtual Ref<LDTableViewCell> tableViewCellForRowAtIndexPath(const Ref<LDTableView>& table,
                                                                const SysIndexPath& path) {
        return nullptr;
    }
    /// After the controller has prepared a cell it made.
    virtual void tableViewWillDrawCellForRowAtIndexPath(const Ref<LDTableView>& table, const Ref<LDTableViewCell>& cell,
                                                        const SysIndexPath& path) {}

    /// Used when the section gives no header view.
    virtual std::optional<std::string> sectionHeaderTitleInTableView(const Ref<LDTableView>& table) {
        return std::nullopt;
    }
    /// The right-hand text of a titled header.
    virtual std::optional<std::string> sectionHeaderTitleSecondaryTextInTableView(const Ref<LDTableView>& table) {
        return std::nullopt;
    }
    /// A shorter title, for headers that show one when space is short.
    virtual std::optional<std::string> alternateSectionHeaderTitleInTableView(const Ref<LDTableView>& table) {
        return std::nullopt;
    }
    virtual double sectionHeaderHeightInTableView(const Ref<LDTableView>& table) { return 0; }
    /// None: the controller builds a header from the title, unless the section says its answer is final.
    virtual Ref<SysView> sectionHeaderViewInTableView(const Ref<LDTableView>& table) { return nullptr; }
    /// Whether the header view's answer stands even when it is none, so that no header is built from the
    /// title (which the section may still answer for other uses, such as a title row).
    virtual bool answersSectionHeaderView() const { return false; }
    virtual double sectionFooterHeightInTableView(const Ref<LDTableView>& table) { return 0; }
    virtual Ref<SysView> sectionFooterViewInTableView(const Ref<LDTableView>& table) { return nullptr; }

    /// The path to select instead of the touched one (which has its column); none refuses. The default
    /// takes the touched path.
    virtual std::optional<SysIndexPath> tableViewWillSelectIndexPath(const Ref<LDTableView>& table,
                                                                     const SysIndexPath& path) {
        return path;
    }
    virtual void tableViewDidSelectIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) {}

    /// Whether the section's rows can be swiped to delete; a section that says so answers the next call.
    virtual bool answersSwipeToDelete() const { return false; }
    /// The delete confirmation button of the row at `path` was touched.
    virtual void tableViewDidSwipeToDeleteRow(const Ref<LDTableView>& table, const SysIndexPath& path) {}
    /// None: the standard text.
    virtual std::optional<std::string> swipeDeleteConfirmTitleInTableView(const Ref<LDTableView>& table) {
        return std::nullopt;
    }
    virtual LDTableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(const Ref<LDTableView>& table,
                                                                               const SysIndexPath& path) {
        return LDTableViewCellEditingStyle::none;
    }

    /// Narrows the rows to those that match `text`; the default does not filter.
    virtual void filterWithSearchText(const std::string& text) {}
    virtual bool isLoading() const { return false; }
    virtual void setLoading(bool loading) {}
};

} // namespace ludora
