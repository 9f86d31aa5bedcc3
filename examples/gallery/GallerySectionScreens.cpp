// A section-based table screen: a titled list of friends, a list of games two to a row, and a list of
// scores that shows its first few under a title row and ends with a show-more row.

#include "Gallery.h"

#include "ludora/controls/LDMultilineCellContentView.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDListTableSection.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewControllerDataSource.h"
#include "ludora/tables/LDTableViewControllerV2.h"
#include "ludora/tables/LDTitledTableSection.h"
#include "ludora/tables/LDTopCapListTableSection.h"

using namespace ludora;

namespace gallery {

namespace {

// Shows a table screen of three sections, all filled with items that hold a name and a detail,
// inside a navigation controller. Names supplies the item hooks to whichever section class it is
// given as its base, and two subclasses add a title. Screen is the data source that hands the
// sections to the table controller by index. sectionScreen() makes the items and sections, gives
// them to the source and the source to the controller, lays out the navigation view and only then
// reloads the table.
class Name : public SysObject {
public:
    Name(std::string text, std::string detail)
        : text(std::move(text))
        , detail(std::move(detail)) {}
    std::string text, detail;
};

/// The item hooks of a list of names, shown as two lines.
template <class Base> class Names : public Base {
public:
    Names(std::string reuse, std::vector<Ref<Name>> names)
        : _reuse(std::move(reuse))
        , _names(std::move(names)) {}
    int sectionItemCountInTableView(const Ref<LDTableView>&) override { return int(_names.size()); }
    Ref<SysObject> tableViewItemAtIndex(const Ref<LDTableView>&, int index) override {
        // An index outside the list gives null, not an exception, and
        // tableViewPrepareContentsForItem() turns a null item into the show-more row.
        return index >= 0 && std::size_t(index) < _names.size() ? _names[std::size_t(index)] : nullptr;
    }
    Ref<SysView> tableViewPrepareContentsForItem(const Ref<LDTableView>&, const Ref<SysView>& contents,
                                                 const Ref<SysObject>& item) override {
        auto view = std::dynamic_pointer_cast<LDMultilineCellContentView>(contents);
        // The cast gives null both for no contents and for contents of another kind, and either
        // way a new view is made. Otherwise the old view is filled again.
        if (!view)
            view = LDMultilineCellContentView::threeLineContentViewWithTheme(LDUITheme::sharedTheme());
        auto name = std::dynamic_pointer_cast<Name>(item);
        // The handset's show-more row is an ordinary row without an item.
        view->setTextForLine(name ? name->text : "Show more", 1);
        // Cleared for a row without an item, because a reused view may still hold the detail of
        // the name it showed before.
        view->setTextForLine(name ? std::optional<std::string>(name->detail) : std::nullopt, 2);
        return view;
    }
    std::string sectionReuseIdentifierInTableView(const Ref<LDTableView>&) override { return _reuse; }
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override {
        // Decided at compile time by an exact match of the base. Only the plain list gets the
        // fixed height; the titled and top-cap bases keep their own, even if they derive from the
        // plain list.
        if constexpr (std::is_same_v<Base, LDListTableSection>)
            return 61.0;
        else
            return Base::tableViewHeightForRowAtIndexPath(table, path);
    }
    int columnCountInTableView(const Ref<LDTableView>&) override { return columns; }
    // One column unless changed. The games section sets 2, so its three items fill one row and
    // half of a second.
    int columns = 1;

private:
    std::string _reuse;
    std::vector<Ref<Name>> _names;
};

class Friends : public Names<LDTitledTableSection> {
public:
    using Names::Names;
    std::optional<std::string> currentSectionHeaderTitleInTableView(const Ref<LDTableView>&) override {
        return "Friends";
    }
};

class Scores : public Names<LDTopCapListTableSection> {
public:
    using Names::Names;
    // This title hook has a different name from the one in Friends. The override keyword makes the
    // compiler reject a hook that the base does not declare.
    std::optional<std::string> sectionHeaderTitleInTableView(const Ref<LDTableView>&) override { return "Top Scores"; }
};

class Screen : public LDTableViewControllerDataSource {
public:
    int numberOfSectionsInTableView(const Ref<LDTableView>&) override { return int(sections.size()); }
    Ref<LDTableSection> tableViewSectionAtIndex(const Ref<LDTableView>&, int index) override {
        // at() throws for an index past the end, and for a negative one too, since that converts
        // to a very large size_t.
        return sections.at(std::size_t(index));
    }
    std::vector<Ref<LDTableSection>> sections;
};

/// The panel keeps the navigation controller that its view belongs to.
class Holder : public SysView {
public:
    using SysView::SysView;
    Ref<SysNavigationController> navigation;
};

Ref<SysView> sectionScreen() {
    auto friends = make<Friends>("friend", std::vector<Ref<Name>>{make<Name>("José Smith", "Playing Tile Run"),
                                                                  make<Name>("Pia Berg", "Online")});
    friends->setUsesTopCapTitle(false);
    friends->setShowMoreItemCount(LDTopCapListTableSection::showAll);
    auto games = make<Names<LDListTableSection>>(
        "game", std::vector<Ref<Name>>{make<Name>("Tile Run", "12 friends play"), make<Name>("Harbour", "New"),
                                       make<Name>("Skyline", "3 friends play")});
    games->columns = 2;
    std::vector<Ref<Name>> top;
    // Far more rows than the section shows at first, with points falling by 97 a rank: rank 1 has
    // 10000 - 97 = 9903 and rank 60 has 10000 - 5820 = 4180.
    for (int rank = 1; rank <= 60; ++rank)
        top.push_back(make<Name>(std::to_string(rank) + ". Player " + std::to_string(rank),
                                 std::to_string(10000 - rank * 97) + " points"));
    auto scores = make<Scores>("score", std::move(top));
    // Three of the sixty scores show at first, which leaves something for the show-more row to
    // reveal.
    scores->setVisibleItemCount(3);

    auto source = std::make_shared<Screen>();
    source->sections = {friends, games, scores};
    auto screen = make<LDTableViewControllerV2>();
    screen->setTitle("Sections");
    screen->setColumnSeparatorWidth(8);
    // The local pointer goes when this function returns, so from then on the source lives only as
    // long as the controller holds it.
    screen->setRetainedSectionDataSource(source);
    auto navigation = make<SysNavigationController>(screen);

    DwRect frame{0, 0, 440, 760};
    auto holder = make<Holder>(frame);
    holder->navigation = navigation;
    const Ref<SysView>& view = navigation->view();
    view->setFrame(frame);
    holder->addSubview(view);
    view->layoutIfNeeded();
    screen->reloadView();
    // The table may be null, hence the test. The layout pass above ran before the reload, so the
    // table gets another one here.
    if (const Ref<LDTableView>& table = screen->ldTableView())
        table->layoutIfNeeded();
    return holder;
}

Section sectionScreens() {
    return {"Section screens", [](double width) {
                Grid grid(width, 450, 760);
                grid.add(sectionScreen(), "a titled list, a two-column list and a list with show-more");
                return grid.view();
            }};
}

} // namespace

std::vector<Section> sectionScreenSections() {
    return {sectionScreens()};
}

} // namespace gallery
