#pragma once

#include "ludora/tables/LDTableViewControllerDataSource.h"

#include <functional>
#include <optional>
#include <vector>

namespace ludora {

/// A data source whose items can be searched: it keeps all items, the ones that show, how they sort and
/// which pass the filter, and names the sections that are searched.
class LDSearchableSectionDataSource : public LDTableViewControllerDataSource {
public:
    using Items = std::vector<Ref<SysObject>>;
    /// Whether the first item sorts before the second.
    using SortDescriptor = std::function<bool(const Ref<SysObject>&, const Ref<SysObject>&)>;
    /// Whether an item passes.
    using Predicate = std::function<bool(const Ref<SysObject>&)>;

    virtual const Items& items() const = 0;
    virtual void setItems(Items items) = 0;
    virtual const Items& visibleItems() const = 0;
    virtual void setVisibleItems(Items items) = 0;
    /// None: the data source does not say.
    virtual std::optional<std::vector<Ref<LDTableSection>>> searchableSections() const { return std::nullopt; }
    virtual void setSearchableSections(std::vector<Ref<LDTableSection>> sections) = 0;
    virtual const std::vector<SortDescriptor>& sortDescriptors() const = 0;
    virtual void setSortDescriptors(std::vector<SortDescriptor> descriptors) = 0;
    virtual const Predicate& filterPredicate() const = 0;
    virtual void setFilterPredicate(Predicate predicate) = 0;
};

} // namespace ludora
