/*
 * Lets one table show whichever of several data sources an index selects, with sections of its own
 * around it. currentDataSource() does the bounds check, and the other methods treat its null as
 * "no current source". A full refresh goes to all the sources and joins their completions into
 * one, while status, visible-section and expensive-content calls concern the current source alone.
 * Changing the index or the list only stores the value, so the caller must see to the table's
 * reload.
 */
#include "ludora/tables/LDTableViewControllerMultiDataSource.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDTableSection.h"

namespace ludora {

std::string LDTableViewControllerMultiDataSource::description() const {
    const auto source = currentDataSource();
    const auto object = std::dynamic_pointer_cast<SysObject>(source);
    std::string current;
    if (!source) {
        current = "<out of bounds>";
    } else if (object) {
        current = object->description();
    } else {
        // typeid applied to the dereferenced object names its real class; applied to the pointer
        // it would name only the pointer type.
        const auto& held = *source;
        current = SysTypeName(typeid(held));
    }
    return SysFormat("%@ (current(%d):%@)", SysObject::description(), _currentDataSourceIndex, current);
}

Ref<LDTableViewControllerDataSource> LDTableViewControllerMultiDataSource::currentDataSource() const {
    // With three sources the indices 0 to 2 pass; -1 and 3 give null.
    if (_currentDataSourceIndex < 0 || std::size_t(_currentDataSourceIndex) >= _sectionDataSources.size())
        return nullptr;
    return _sectionDataSources[std::size_t(_currentDataSourceIndex)];
}

Ref<LDSectionArrayDataSource> LDTableViewControllerMultiDataSource::currentSectionArray() const {
    auto array = std::dynamic_pointer_cast<LDSectionArrayDataSource>(currentDataSource());
    // A nested multi source is itself a section array and answers for its own current source, so
    // the question travels down to the innermost one.
    return array && array->answersVisibleSections() ? array : nullptr;
}

LDTableViewControllerMultiDataSource::Sections LDTableViewControllerMultiDataSource::currentMultiSections() const {
    const auto source = currentDataSource();
    if (!source)
        return {};
    // A section array hands over its whole list. Other sources are asked index by index with a
    // null table, so they must be able to answer without one.
    if (auto array = std::dynamic_pointer_cast<LDSectionArrayDataSource>(source))
        return array->sections();
    Sections sections;
    const int count = source->numberOfSectionsInTableView(nullptr);
    for (int index = 0; index < count; ++index)
        sections.push_back(source->tableViewSectionAtIndex(nullptr, index));
    return sections;
}

LDTableViewControllerMultiDataSource::Sections LDTableViewControllerMultiDataSource::contentSections() const {
    // The qualified call fetches this source's own sections; an unqualified one would call this
    // override again without end.
    Sections sections = LDSectionArrayDataSource::contentSections();
    Sections current = currentMultiSections();
    sections.insert(sections.end(), current.begin(), current.end());
    return sections;
}

void LDTableViewControllerMultiDataSource::refreshDataWithCompletionHandlerAndError(ErrorHandler handler) {
    if (_sectionDataSources.empty()) {
        if (handler)
            handler(nullptr);
        return;
    }
    // Shared by the sources' completions: the first failure is the one reported, as for sections.
    struct Pending {
        std::size_t count;
        Ref<SysError> firstError;
        ErrorHandler handler;
    };
    // The count starts at the full number of sources before the first one is asked, so a source
    // that answers at once cannot end the refresh early: three sources count 3, 2, 1, 0.
    auto pending = std::make_shared<Pending>(Pending{_sectionDataSources.size(), nullptr, std::move(handler)});
    auto finish = [pending](const Ref<SysError>& error) {
        if (!pending->firstError)
            pending->firstError = error;
        // The test for zero keeps a surplus completion after the end from wrapping the unsigned
        // count.
        if (pending->count == 0 || --pending->count > 0)
            return;
        if (auto h = std::move(pending->handler)) {
            pending->handler = nullptr;
            h(pending->firstError);
        }
    };
    // The loop runs over a copy, because a completion may run inside it and replace the list. A
    // null entry counts as finished, or the total would never reach zero.
    const DataSources sources = _sectionDataSources;
    for (const auto& source : sources) {
        if (source)
            source->refreshDataWithCompletionHandlerAndError(finish);
        else
            finish(nullptr);
    }
}

void LDTableViewControllerMultiDataSource::refreshCurrentDataSourceWithCompletionHandlerAndError(ErrorHandler handler) {
    if (auto source = currentDataSource()) {
        source->refreshDataWithCompletionHandlerAndError([handler = std::move(handler)](const Ref<SysError>& error) {
            if (handler)
                handler(error);
        });
        return;
    }
    if (handler)
        handler(nullptr);
}

std::optional<std::uint64_t>
LDTableViewControllerMultiDataSource::contextForTableViewUpdateStatusViewBeforeLoading(const Ref<LDTableView>& table,
                                                                                       const Ref<SysView>& statusView) {
    if (auto source = currentDataSource())
        source->tableViewUpdateStatusViewBeforeLoading(table, std::dynamic_pointer_cast<LDBackgroundView>(statusView));
    // The context is returned even without a current source, so the controller does not fall back
    // to the plain call as well.
    return currentContext();
}

bool LDTableViewControllerMultiDataSource::tableViewUpdateStatusViewAfterLoadingContextWithError(
    const Ref<LDTableView>& table, const Ref<SysView>& statusView, std::uint64_t context, const Ref<SysError>& error) {
    // If loading began at index 0 and the table now shows index 1, the contexts differ and the
    // status view is left alone. The answer is still true, which stops the controller from trying
    // the plain call.
    if (context == currentContext())
        if (auto source = currentDataSource())
            source->tableViewUpdateStatusViewAfterLoadingWithError(
                table, std::dynamic_pointer_cast<LDBackgroundView>(statusView), error);
    return true;
}

void LDTableViewControllerMultiDataSource::tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(
    const Ref<LDTableView>& table, const std::vector<SysIndexPath>& paths, std::function<void()> handler) {
    // The table's section indices count this source's own header and content sections first; only
    // without them do they match the current source's own numbering.
    if (!headerSections().empty() || !LDSectionArrayDataSource::contentSections().empty()) {
        prepareExpensiveContentBySection(table, paths, std::move(handler));
        return;
    }
    if (auto source = currentDataSource()) {
        source->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(table, paths, std::move(handler));
        return;
    }
    // Queued instead of called directly, so the handler does not run inside this call.
    if (handler)
        SysQueue::main()->async(std::move(handler));
}

std::optional<LDSectionArrayDataSource::SectionSet> LDTableViewControllerMultiDataSource::visibleSections() const {
    if (auto array = currentSectionArray())
        return array->visibleSections();
    return std::nullopt;
}

void LDTableViewControllerMultiDataSource::setVisibleSections(std::optional<SectionSet> sections) {
    if (auto array = currentSectionArray())
        array->setVisibleSections(std::move(sections));
}

bool LDTableViewControllerMultiDataSource::answersVisibleSections() const {
    return bool(currentSectionArray());
}

} // namespace ludora
