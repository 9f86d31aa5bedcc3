#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysIndexPath.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDBackgroundView;
class LDTableSection;
class LDTableView;
class SysView;

/// The list of a section-based table's sections, and the loading of their data. Only the first two
/// operations must be answered; the others have defaults that stand for "not answered".
class LDTableViewControllerDataSource {
public:
    using ErrorHandler = std::function<void(const Ref<SysError>& error)>;
    /// The host's not-found index, handed back when a data source keeps no context of its own.
    static constexpr std::uint64_t noContext = 2147483647;

    virtual ~LDTableViewControllerDataSource() = default;

    virtual int numberOfSectionsInTableView(const Ref<LDTableView>& table) = 0;
    /// Never none for an index below the count.
    virtual Ref<LDTableSection> tableViewSectionAtIndex(const Ref<LDTableView>& table, int index) = 0;

    /// Loads the data of every section; the handler runs once. Sent on every content update, so a data
    /// source with data to load answers it; the default has none.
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

    // The status view around a refresh. A data source either answers the pair with a context, which the
    // controller prefers, or the plain pair.

    /// Before a refresh; the answer comes back after it. None: not answered.
    virtual std::optional<std::uint64_t>
    contextForTableViewUpdateStatusViewBeforeLoading(const Ref<LDTableView>& table, const Ref<SysView>& statusView) {
        return std::nullopt;
    }
    /// After a refresh, with the context from before it. Answers whether it took the call.
    virtual bool tableViewUpdateStatusViewAfterLoadingContextWithError(const Ref<LDTableView>& table,
                                                                       const Ref<SysView>& statusView,
                                                                       std::uint64_t context,
                                                                       const Ref<SysError>& error) {
        return false;
    }
    virtual void tableViewUpdateStatusViewBeforeLoading(const Ref<LDTableView>& table,
                                                        const Ref<LDBackgroundView>& statusView) {}
    virtual void tableViewUpdateStatusViewAfterLoadingWithError(const Ref<LDTableView>& table,
                                                                const Ref<LDBackgroundView>& statusView,
                                                                const Ref<SysError>& error) {}

    virtual std::optional<std::string> statusTextAfterLoadingTableView(const Ref<LDTableView>& table) {
        return std::nullopt;
    }
    virtual bool isExpired() const { return false; }
    virtual std::optional<std::chrono::system_clock::time_point> expirationDate() const { return std::nullopt; }
    virtual void setExpirationDate(std::optional<std::chrono::system_clock::time_point> date) {}
};

} // namespace ludora
