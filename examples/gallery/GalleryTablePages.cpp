// The library's table page: rows over the tiled ground, and the status area behind an empty table in
// each of its states.

#include "Gallery.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTableViewCell.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDTableView.h"

using namespace ludora;

namespace gallery {

namespace {

const DwRect pageFrame{0, 0, 300, 220};

/// A few named rows; tables do not own their data source, so the page keeps it.
class NamedRows : public SysObject, public SysTableViewDataSource {
public:
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t) override { return names.size(); }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& path) override {
        Ref<SysTableViewCell> cell = table->dequeueReusableCellWithIdentifier("name");
        if (!cell) {
            cell = make<SysTableViewCell>(SysTableViewCellStyle::defaultStyle, "name");
            // A clear background of its own, so that the ground shows through the row.
            auto clear = make<SysView>();
            clear->setBackgroundColor(SysColor::clearColor());
            cell->setBackgroundView(clear);
            cell->setBackgroundColor(SysColor::clearColor());
        }
        cell->textLabel()->setText(names[path.row()]);
        cell->textLabel()->setTextColor(LDUITheme::sharedTheme()->color(LDThemeColor::labelColor));
        return cell;
    }
    std::vector<std::string> names{"José Smith", "Pia Berg", "Ben Okafor", "Cara Lind", "Dora Vance"};
};

/// A page that keeps what its table does not own.
class Page : public LDTableView {
public:
    using LDTableView::LDTableView;
    Ref<NamedRows> rows;
};

Ref<Page> page() {
    auto table = make<Page>(pageFrame);
    table->setSeparatorStyle(SysTableViewSeparatorStyle::none);
    return table;
}

Ref<SysView> withRows() {
    Ref<Page> table = page();
    table->rows = make<NamedRows>();
    table->setDataSource(table->rows);
    table->reloadData();
    table->layoutIfNeeded();
    return table;
}

/// An empty page whose status area is set up by `state`.
Ref<SysView> emptyPage(const std::function<void(LDBackgroundView&)>& state) {
    Ref<Page> table = page();
    table->layoutIfNeeded();
    if (Ref<LDBackgroundView> status = table->statusView()) {
        state(*status);
        status->layoutIfNeeded();
    }
    return table;
}

Section tablePages() {
    return {"Table pages", [](double width) {
                Grid grid(width, 310, pageFrame.height());
                grid.add(withRows(), "rows over the tiled ground");
                grid.add(emptyPage([](LDBackgroundView& v) { v.setLoadingWithNoDelay(); }), "loading");
                grid.add(emptyPage([](LDBackgroundView& v) {
                             v.setStatus("No Friends Yet");
                             v.setInfo(LDLocalizedString("CAN_NOT_CONNECT_TO_ARENET_MESSAGE"));
                         }),
                         "status and info");
                grid.add(emptyPage([](LDBackgroundView& v) {
                             v.setStatus("No Games Played");
                             v.setInfo("Games you play show up here.");
                             v.setActionTitle("Find Games");
                         }),
                         "with an action");
                grid.add(emptyPage([](LDBackgroundView& v) { v.clearStatus(); }), "cleared");
                return grid.view();
            }};
}

} // namespace

std::vector<Section> tablePageSections() {
    return {tablePages()};
}

} // namespace gallery
