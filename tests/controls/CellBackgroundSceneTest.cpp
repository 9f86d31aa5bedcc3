// Rows of a grouped table over the tiled felt: top, middle, bottom and lone rows, one selected and
// one split into three columns. The selected fill must continue the ground's pattern wherever the
// rows stand, while scrolling and after the table turns. Writes cell-backgrounds-*.png to the build
// folder.

#include "controls/ControlsTestSupport.h"

#include "ludora/controls/LDCellBackgroundView.h"
#include "ludora/controls/LDViewAdditions.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTableViewDataSource.h"
#include "ludora/host/ui/SysTableViewDelegate.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace ludora;
using namespace ludora::test;

namespace {

using Location = SysTableViewCellSectionLocation;

/// A grouped table whose felt is tiled in its content, so that it scrolls with the rows.
class FeltTable : public SysTableView {
public:
    FeltTable(const DwRect& frame, Ref<LDUITheme> theme)
        : SysTableView(frame, SysTableViewStyle::grouped)
        , _theme(std::move(theme)) {}

    void setBounds(const DwRect& bounds) override {
        SysTableView::setBounds(bounds);
        tile();
    }
    void layoutSubviews() override {
        SysTableView::layoutSubviews();
        tile();
    }
    Ref<SysImage> ground() const { return _theme->backgroundImageForOrientation(wide() ? 4 : 1); }

private:
    bool wide() const { return bounds().width() > bounds().height(); }
    void tile() {
        DwRect b = bounds();
        DwRect screen = SysScreen::mainScreenBounds();
        double side = std::min(std::max(b.width(), b.height()), std::max(screen.width(), screen.height()));
        Ref<SysImage> image = ground();
        if (image != _shown) {
            // A new picture for the new orientation: the old tiles go.
            for (auto& column : _tiles)
                for (auto& view : column)
                    view->removeFromSuperview();
            _tiles.clear();
            _shown = image;
        }
        _tiles = _ldTileBackgroundImageExistingTilesWithBoundsOffset(self<SysView>(), image, std::move(_tiles),
                                                                     {b.origin.x, b.origin.y, side, side}, {0, 0});
    }

    Ref<LDUITheme> _theme;
    Ref<SysImage> _shown;
    LDBackgroundTiles _tiles;
};

/// A host cell whose two backgrounds are the look's, told the cell's place in its group.
class FeltCell : public SysTableViewCell {
public:
    FeltCell(const Ref<LDUITheme>& theme, std::uint32_t columns)
        : SysTableViewCell(SysTableViewCellStyle::defaultStyle, "felt" + std::to_string(columns))
        , normal(LDCellBackgroundView::cellBackgroundWithTheme(theme))
        , selected(LDCellBackgroundView::selectedCellBackgroundWithTheme(theme)) {
        normal->setColumnCount(columns);
        selected->setColumnCount(columns);
        if (columns > 1)
            selected->setSelectedColumn(1);
    }
    void didConstruct() override {
        SysTableViewCell::didConstruct();
        setBackgroundView(normal);
        setSelectedBackgroundView(selected);
    }
    void setSectionLocationAnimated(Location location, bool animated) override {
        SysTableViewCell::setSectionLocationAnimated(location, animated);
        normal->setSectionLocationAnimated(location, animated);
        selected->setSectionLocationAnimated(location, animated);
    }

    Ref<LDCellBackgroundView> normal, selected;
};

/// Three groups: three rows, a lone row, and two rows whose first is split into columns.
class Rows : public SysTableViewDataSource, public SysTableViewDelegate {
public:
    explicit Rows(Ref<LDUITheme> theme)
        : _theme(std::move(theme)) {}

    std::size_t numberOfSectionsInTableView(const Ref<SysTableView>&) override { return 3; }
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t section) override {
        return section == 0 ? 3 : section == 1 ? 1 : 2;
    }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& path) override {
        std::uint32_t columns = isSplit(path) ? 3 : 1;
        Ref<SysTableViewCell> cell = table->dequeueReusableCellWithIdentifier("felt" + std::to_string(columns));
        if (!cell)
            cell = make<FeltCell>(_theme, columns);
        if (columns == 1) {
            cell->textLabel()->setText(names[(path.section() * 3 + path.row()) % 6]);
            cell->textLabel()->setTextColor(SysColor::whiteColor());
        }
        return cell;
    }
    void tableViewWillDisplayCellForRowAtIndexPath(const Ref<SysTableView>&, const Ref<SysTableViewCell>& cell,
                                                   const SysIndexPath& path) override {
        // The rows' fill follows the table's ground, whose tiles start at the content's top; the
        // backgrounds are drawn again wherever the cell now stands.
        auto felt = std::static_pointer_cast<FeltCell>(cell);
        for (const auto& background : {felt->normal, felt->selected}) {
            background->setFillImagePhase({0, 0});
            background->setNeedsDisplay();
        }
        if (isSplit(path))
            cell->setHighlighted(true);
    }

    static bool isSplit(const SysIndexPath& path) { return path.section() == 2 && path.row() == 0; }

private:
    Ref<LDUITheme> _theme;
    const char* names[6] = {"Ada Stone", "Milo Reyes", "Juno Park", "Iris Vale", "Theo Marsh", "Lena Fox"};
};

class CellBackgroundSceneTest : public testing::TestWithParam<double> {
protected:
    ~CellBackgroundSceneTest() override {
        SysScreen::setStatusBarOrientation(SysInterfaceOrientation::portrait);
        SysScreen::setMainScreenScale(1);
    }

    double scale() const { return GetParam(); }
    std::string name(const char* what) const {
        return std::string(LUDORA_BUILD_BINARY_DIR) + "/cell-backgrounds-" + what + (scale() > 1 ? "@2x" : "") + ".png";
    }

    /// Counts the pixels of `area` (in points of the table's frame) that differ from the picture
    /// tiled over the table's content from its top left.
    int mismatches(const Ref<DwImage>& shot, const Ref<SysImage>& picture, const DwRect& area) {
        const Ref<DwImage>& tile = picture->dwImage();
        DwPoint offset = table->bounds().origin;
        int wrong = 0;
        for (int y = int(area.minY() * scale()); y < int(area.maxY() * scale()); y += 2)
            for (int x = int(area.minX() * scale()); x < int(area.maxX() * scale()); x += 3) {
                int tx = int(std::lround(offset.x * scale())) + x, ty = int(std::lround(offset.y * scale())) + y;
                DwColor expected = tile->pixelAt(tx % tile->pixelWidth(), ty % tile->pixelHeight());
                if (!near(shot->pixelAt(x, y), expected, 0.03))
                    ++wrong;
            }
        return wrong;
    }
    /// Where a row's fill lies on screen, in points.
    DwRect fillOnScreen(const SysIndexPath& path, std::int32_t column = -1) {
        auto cell = std::static_pointer_cast<FeltCell>(table->cellForRowAtIndexPath(path));
        const Ref<LDCellBackgroundView>& background = cell->selected;
        DwRect fill = column < 0 ? background->fillRectForCell(0) : background->fillRectForColumn(column);
        // The right half only: the row's name stands at the left.
        fill = fill.insetBy(6, 6);
        fill = {fill.midX(), fill.minY(), fill.width() / 2, fill.height()};
        return background->convertRectToView(fill, nullptr);
    }
    void checkSelectedFillContinuesTheGround(const Ref<DwImage>& shot) {
        Ref<SysImage> lit = theme->selectedBackgroundImageForOrientation(SysScreen::isLandscape() ? 4 : 1);
        ASSERT_TRUE(lit);
        EXPECT_EQ(mismatches(shot, lit, fillOnScreen(selectedRow)), 0) << "the selected row";
        EXPECT_EQ(mismatches(shot, lit, fillOnScreen(splitRow, 1)), 0) << "the selected column";
        EXPECT_GT(mismatches(shot, lit, fillOnScreen(splitRow, 0)), 0) << "a column that is not selected";
        EXPECT_EQ(mismatches(shot, table->ground(), {0, 0, 4, table->frame().height()}), 0)
            << "the ground beside the rows";
    }

    ScreenAs screen{scale(), SysUserInterfaceIdiom::phone};
    SysUIDriver driver{SysUIDevice::handset, scale()};
    Ref<LDUITheme> theme = make<LDUITheme>();
    Ref<FeltTable> table = make<FeltTable>(driver.window()->bounds(), theme);
    Ref<Rows> rows = std::make_shared<Rows>(theme);
    SysIndexPath selectedRow{0, 1}, splitRow{2, 0};
};

TEST_P(CellBackgroundSceneTest, RowsJoinTheGroundWithoutASeam) {
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->setRowHeight(50);
    driver.window()->addSubview(table);
    table->selectRowAtIndexPathAnimatedScrollPosition(selectedRow, false, SysTableViewScrollPosition::none);
    Ref<DwImage> shot = driver.snapshot();
    EXPECT_TRUE(driver.savePNG(name("scene")));
    checkSelectedFillContinuesTheGround(shot);

    table->setContentOffset({0, 37});
    shot = driver.snapshot();
    EXPECT_TRUE(driver.savePNG(name("scrolled")));
    checkSelectedFillContinuesTheGround(shot);

    // The turned window's picture stays the portrait screen's, so after the turn the selected fill is
    // compared as the background draws it, in the table's content space.
    table->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
    ASSERT_TRUE(driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeLeft));
    driver.advance(0.5);
    ASSERT_EQ(table->frame().size, (DwSize{480, 320}));
    EXPECT_TRUE(driver.savePNG(name("landscape")));
    auto cell = std::static_pointer_cast<FeltCell>(table->cellForRowAtIndexPath(selectedRow));
    ASSERT_TRUE(cell);
    Ref<DwImage> drawn = drawnImage(cell->selected, scale());
    Ref<SysImage> lit = theme->selectedBackgroundImageForOrientation(4);
    ASSERT_TRUE(lit && lit->size().width == 480);
    DwPoint origin = cell->selected->convertPointToView({0, 0}, table);
    int wrong = 0;
    DwRect fill = cell->selected->fillRectForCell(0).insetBy(6, 6);
    fill = {fill.midX(), fill.minY(), fill.width() / 2, fill.height()};
    for (int y = int(fill.minY() * scale()); y < int(fill.maxY() * scale()); y += 2)
        for (int x = int(fill.minX() * scale()); x < int(fill.maxX() * scale()); x += 3) {
            int tx = int(std::lround(origin.x * scale())) + x, ty = int(std::lround(origin.y * scale())) + y;
            const Ref<DwImage>& tile = lit->dwImage();
            if (!near(drawn->pixelAt(x, y), tile->pixelAt(tx % tile->pixelWidth(), ty % tile->pixelHeight()), 0.03))
                ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "the selected row, turned";
}

INSTANTIATE_TEST_SUITE_P(Scales, CellBackgroundSceneTest, testing::Values(1.0, 2.0));

} // namespace
