// Tables, plain and grouped, with the kinds of rows they show.

#include "Gallery.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysTableViewCell.h"

using namespace ludora;

namespace gallery {

namespace {

/// One row of a sample table.
struct Row {
    // An empty detail means a row without a second line; the cell's style is chosen by it.
    std::string title, detail;
    // The default lets a sample row be written with just its two texts.
    SysTableViewCellAccessoryType accessory = SysTableViewCellAccessoryType::none;
};

/// Rows in sections, each section under a small title in a grouped table.
class SampleRows : public SysTableViewDataSource, public SysTableViewDelegate {
public:
    std::vector<std::vector<Row>> sections;
    // May be shorter than sections. Sections past the end of this list get no header: the plain
    // table has no titles at all, and the grouped one has two for three sections.
    std::vector<std::string> titles;

    std::size_t numberOfSectionsInTableView(const Ref<SysTableView>&) override { return sections.size(); }
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t section) override {
        // A section out of range throws std::out_of_range instead of reading past the end; the row
        // lookup below does the same.
        return sections.at(section).size();
    }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& path) override {
        const Row& row = sections.at(path.section()).at(path.row());
        // The style is fixed when the cell is made, so it has to be decided first: "Played 3 hours
        // ago" leads to a subtitle cell, an empty detail to a default one.
        auto style = row.detail.empty() ? SysTableViewCellStyle::defaultStyle : SysTableViewCellStyle::subtitle;
        // A new cell is made for each request and none is dequeued, so a cell of one style never
        // comes back for a row that needs the other.
        auto cell = make<SysTableViewCell>(style, "row");
        cell->textLabel()->setText(row.title);
        if (!row.detail.empty())
            cell->detailTextLabel()->setText(row.detail);
        cell->setAccessoryType(row.accessory);
        return cell;
    }
    std::optional<double> tableViewHeightForHeaderInSection(const Ref<SysTableView>&, std::size_t section) override {
        // This uses the same test as the header view below, so height and view agree on which
        // sections have a header. The 30 is also the height of the label made there; keep the two
        // equal.
        return section < titles.size() ? std::optional<double>(30) : std::nullopt;
    }
    Ref<SysView> tableViewViewForHeaderInSection(const Ref<SysTableView>& table, std::size_t section) override {
        if (section >= titles.size())
            return nullptr;
        auto label = make<SysLabel>(DwRect{0, 0, table->bounds().width(), 30});
        // The leading spaces indent the title, as the label itself starts at the table's left
        // edge.
        label->setText("      " + titles[section]);
        label->setFont(SysFont::boldSystemFontOfSize(15));
        label->setTextColor(SysColor::colorWithRGBA(0.3, 0.34, 0.42, 1));
        label->setShadowColor(SysColor::whiteColor());
        label->setShadowOffset({0, 1});
        // Clear and not opaque, so that the table's ground shows behind the title.
        label->setBackgroundColor(SysColor::clearColor());
        label->setOpaque(false);
        return label;
    }
};

/// A table with its rows, which it does not own: the panel keeps them.
class TablePanel : public SysView {
public:
    TablePanel(const DwRect& frame, SysTableViewStyle style, std::shared_ptr<SampleRows> rows)
        : SysView(frame)
        , _rows(std::move(rows))
        , _style(style) {}
    void didConstruct() override {
        SysView::didConstruct();
        // The table fills the panel and is made here, not in the constructor, which only keeps the
        // rows and the style for this step.
        table = make<SysTableView>(bounds(), _style);
        // One object serves as both data source and delegate: the first role supplies the cells,
        // the second the headers.
        table->setDataSource(_rows);
        table->setDelegate(_rows);
        addSubview(table);
    }
    // Public so that a caller can select a row as soon as the panel is made.
    Ref<SysTableView> table;

private:
    std::shared_ptr<SampleRows> _rows;
    SysTableViewStyle _style;
};

Section tables() {
    return {
        "Tables", [](double width) {
            Grid grid(width, 340, 260);
            // The rows are a plain shared object, not a SysObject, hence make_shared. The panel
            // takes a share, so they outlive this builder.
            auto plainRows = std::make_shared<SampleRows>();
            plainRows->sections = {{{"Plain row", ""},
                                    {"Row with a subtitle", "Played 3 hours ago"},
                                    {"Disclosure", "", SysTableViewCellAccessoryType::disclosureIndicator},
                                    {"Checkmark", "", SysTableViewCellAccessoryType::checkmark},
                                    {"Details", "", SysTableViewCellAccessoryType::detailDisclosureButton},
                                    {"Selected row", ""}}};
            auto plain = make<TablePanel>(DwRect{0, 0, 320, 260}, SysTableViewStyle::plain, plainRows);
            // Section 0, row 5: counting from 0, the sixth and last row.
            plain->table->selectRowAtIndexPathAnimatedScrollPosition(SysIndexPath{0, 5}, false,
                                                                     SysTableViewScrollPosition::none);
            grid.add(plain, "plain, the last row selected");

            auto groupedRows = std::make_shared<SampleRows>();
            groupedRows->titles = {"Friends", "Settings"};
            groupedRows->sections = {{{"Ada Quill", "Online"}, {"Bram Holt", "Last seen yesterday"}},
                                     {{"Notifications", "", SysTableViewCellAccessoryType::disclosureIndicator},
                                      {"Sound", "", SysTableViewCellAccessoryType::checkmark},
                                      {"Alone in its section", ""}}};
            // This third section has no entry in titles, so it shows how a group without a header
            // looks.
            groupedRows->sections.push_back({{"Single row", "", SysTableViewCellAccessoryType::disclosureIndicator}});
            auto grouped = make<TablePanel>(DwRect{0, 0, 320, 260}, SysTableViewStyle::grouped, groupedRows);
            // Section 1, row 0 is "Notifications", the first row under "Settings", so the
            // selection falls on the top row of a group.
            grouped->table->selectRowAtIndexPathAnimatedScrollPosition(SysIndexPath{1, 0}, false,
                                                                       SysTableViewScrollPosition::none);
            grid.add(grouped, "grouped, with section titles");
            return grid.view();
        }};
}

} // namespace

std::vector<Section> tableSections() {
    return {tables()};
}

} // namespace gallery
