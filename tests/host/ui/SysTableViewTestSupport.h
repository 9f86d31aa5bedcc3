/*
 * Lets a test drive a table view from plain data. `Rows` answers the table's questions from
 * vectors and maps that the test fills in beforehand, and hands out a `RecordingCell` for each row
 * asked for. The item number is written into the cell whenever it is handed out, so `cellShowing`
 * can find it again among the visible cells. Calls land in two places, the cell's own log and the
 * log of `Rows`, while counters tell newly made cells from reused ones.
 */
#pragma once

// A table's data source and delegate for tests: rows are numbers in sections, cells remember the
// number they were given, and every call is written down.

#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysTableViewCell.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ludora::test {

/// A cell that counts how many of its kind are alive and writes down what the table tells it.
class RecordingCell : public SysTableViewCell {
public:
    explicit RecordingCell(std::string identifier)
        : SysTableViewCell(SysTableViewCellStyle::defaultStyle, std::move(identifier)) {
        ++alive();
    }
    ~RecordingCell() override { --alive(); }
    static int& alive() {
        // Allocated once and never freed, so a cell destroyed during static destruction at exit
        // can still count itself out. The count spans the whole process, so a test should compare
        // it with the value it started from.
        static auto* count = new int(0);
        return *count;
    }

    int item = -1;
    int reuses = 0;
    std::vector<std::string> log;
    // Optional second log, not owned, so it must outlive the cell. Cells given the same vector
    // record the order of calls across them, which their separate logs cannot show.
    std::vector<std::string>* shared = nullptr;

    // Leaves `item` and `log` alone, so the log runs on over each row the cell has served.
    void prepareForReuse() override {
        ++reuses;
        note("prepareForReuse");
    }
    void setHighlightedAnimated(bool on, bool animated) override {
        // Noted before the base call, so anything that call sets off on this cell is logged after
        // it.
        note(std::string("highlighted ") + (on ? "1" : "0"));
        SysTableViewCell::setHighlightedAnimated(on, animated);
    }
    void setSelectedAnimated(bool on, bool animated) override {
        note(std::string("selected ") + (on ? "1" : "0"));
        SysTableViewCell::setSelectedAnimated(on, animated);
    }
    void setSectionLocationAnimated(SysTableViewCellSectionLocation location, bool animated) override {
        note("location " + std::to_string(int(location)));
        SysTableViewCell::setSectionLocationAnimated(location, animated);
    }

private:
    void note(std::string what) {
        // Copied first, because the move below leaves `what` without a dependable value.
        log.push_back(what);
        if (shared)
            shared->push_back(std::move(what));
    }
};

class Rows : public SysTableViewDataSource, public SysTableViewDelegate {
public:
    /// The items of each section, by number.
    std::vector<std::vector<int>> sections{{}};
    std::map<std::size_t, double> headerHeights;
    std::map<std::size_t, Ref<SysView>> headerViews;
    // When set, it may answer with another path or with none; unset, the proposed path is returned
    // as it is.
    std::function<std::optional<SysIndexPath>(const SysIndexPath&)> willSelect;
    std::optional<double> margin;
    std::optional<double> rowHeight;
    bool answersSectionCount = true;
    /// Off: every cell is made anew, and the ones that leave the screen stay in the table's pool.
    bool dequeues = true;
    std::vector<std::string> log;
    std::vector<SysIndexPath> cellsAsked;
    int made = 0;

    // Appends and never replaces: fill(2, 3, 10) on a new object grows it to three sections,
    // leaves 0 and 1 empty and gives section 2 the items 10, 11 and 12.
    void fill(std::size_t section, int count, int first = 0) {
        sections.resize(std::max(sections.size(), section + 1));
        for (int i = 0; i < count; ++i)
            sections[section].push_back(first + i);
    }

    std::size_t numberOfSectionsInTableView(const Ref<SysTableView>& t) override {
        return answersSectionCount ? sections.size() : SysTableViewDataSource::numberOfSectionsInTableView(t);
    }
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t section) override {
        return section < sections.size() ? sections[section].size() : 0;
    }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& path) override {
        cellsAsked.push_back(path);
        // The cast is unchecked, so a cell pooled under "row" must be a `RecordingCell`. New cells
        // get the same identifier below, which is what lets them come back here.
        auto cell = dequeues ? std::static_pointer_cast<RecordingCell>(table->dequeueReusableCellWithIdentifier("row"))
                             : nullptr;
        if (!cell) {
            cell = make<RecordingCell>("row");
            ++made;
        }
        // A reused cell still carries its former number, so this runs for new and reused cells
        // alike. A path outside `sections` gives -1.
        cell->item = path.section() < sections.size() && path.row() < sections[path.section()].size()
                         ? sections[path.section()][path.row()]
                         : -1;
        cell->setAccessibilityLabel("item " + std::to_string(cell->item));
        return cell;
    }

    std::optional<double> tableViewHeightForRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath&) override {
        return rowHeight;
    }
    std::optional<double> tableViewHeightForHeaderInSection(const Ref<SysTableView>&, std::size_t s) override {
        auto found = headerHeights.find(s);
        // The optional is spelled out because std::nullopt and a bare double have no common type
        // in a conditional.
        return found == headerHeights.end() ? std::nullopt : std::optional<double>(found->second);
    }
    Ref<SysView> tableViewViewForHeaderInSection(const Ref<SysTableView>&, std::size_t s) override {
        auto found = headerViews.find(s);
        return found == headerViews.end() ? nullptr : found->second;
    }
    std::optional<SysIndexPath> tableViewWillSelectRowAtIndexPath(const Ref<SysTableView>&,
                                                                  const SysIndexPath& path) override {
        log.push_back("willSelect " + path.description());
        return willSelect ? willSelect(path) : std::optional<SysIndexPath>(path);
    }
    void tableViewDidSelectRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath& path) override {
        log.push_back("didSelect " + path.description());
    }
    void tableViewWillDisplayCellForRowAtIndexPath(const Ref<SysTableView>&, const Ref<SysTableViewCell>&,
                                                   const SysIndexPath& path) override {
        log.push_back("willDisplay " + path.description());
    }
    std::optional<double> marginForTableView(const Ref<SysTableView>&) override { return margin; }
    void scrollViewDidEndDraggingWillDecelerate(const Ref<SysScrollView>&, bool decelerate) override {
        log.push_back(decelerate ? "endDragging glides" : "endDragging");
    }
    void scrollViewDidEndDecelerating(const Ref<SysScrollView>&) override { log.push_back("endDecelerating"); }
};

/// The cell showing `item`, by the number it was given.
inline Ref<RecordingCell> cellShowing(const Ref<SysTableView>& table, int item) {
    // Gives null for an item that is not on screen, and the first match if an item occurs twice.
    // The cast is unchecked, so the table must hold only `RecordingCell`s.
    for (const Ref<SysTableViewCell>& cell : table->visibleCells())
        if (auto recording = std::static_pointer_cast<RecordingCell>(cell); recording->item == item)
            return recording;
    return nullptr;
}

} // namespace ludora::test
