/*
 * Runs a grouped table of one player's achievements: it assembles the sections, refreshes them
 * together with the game record and keeps the bar buttons and status text. Either loadView or
 * updateContentsForRecords may come first, so each makes the section data source if none is
 * retained yet. A refresh starts a record load and a section load, and reloads the table once both
 * have answered. The record also picks the theme, the source of token images and the game that
 * Play launches, until a reset drops it.
 */
#include "ludora/screens/achievements/LDAchievementViewControllerPrivate.h"

#include "ludora/controls/LDGameDetailHeaderView.h"
#include "ludora/controls/LDNavigationBarAdditions.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/look/images/LDImageSource.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDUsageCounters.h"
#include "ludora/players/LDAchievementDescription.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDGameRecord.h"
#include "ludora/screens/achievements/LDAchievementSectionDataSource.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDGameDetailHeaderSection.h"
#include "ludora/tables/LDSectionArrayDataSource.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDTableView.h"

namespace ludora {

namespace {

/// The two loads of a content update, joined.
struct ContentUpdate {
    // Both loads are counted before either starts, so one that answers at once only takes the
    // count from 2 to 1 and the table still waits for the other. The counter has no lock, so both
    // answers must arrive on the same thread.
    int outstanding = 2;
    Ref<SysError> firstError;
};

} // namespace

LDAchievementViewControllerPrivate::LDAchievementViewControllerPrivate(Ref<LDGameRecord> gameRecord)
    : LDTableViewControllerV2(SysTableViewStyle::grouped)
    , _gameRecord(std::move(gameRecord)) {}

// Whether the header section is included is settled here from _showRatingControl; changing that
// flag later does not rebuild the sections. The achievement section is also kept in its own field
// so that loadView can give it the record and the status view.
void LDAchievementViewControllerPrivate::setupSectionDataSource(const Ref<LDSectionArrayDataSource>& dataSource) {
    if (!dataSource)
        return;
    auto section = make<LDAchievementSectionDataSource>();
    section->setBgView(_ldBackgroundView(self<SysViewController>()));
    _achievementViewSection = section;
    if (_showRatingControl) {
        // The header shows the running game, whatever game the record is of.
        auto header = make<LDGameDetailHeaderSection>();
        header->setGame(LDGame::currentGame());
        dataSource->setContentSections({header, section});
        // The shift grows with the header row: a row height of 100 gives -150. Without the header
        // the table keeps its own offset.
        if (const Ref<LDTableView>& table = ldTableView())
            table->setStatusOffsetShift({0, -50 - LDGameDetailHeaderView::defaultRowHeight()});
    } else {
        dataSource->setContentSections({section});
    }
    setRetainedSectionDataSource(dataSource);
}

void LDAchievementViewControllerPrivate::loadView() {
    LDTableViewControllerV2::loadView();
    // This item is for the controller pushed on top of this one, whose back button then carries
    // this title.
    auto back = make<SysBarButtonItem>(title(), SysBarButtonItemStyle::plain, nullptr);
    navigationItem()->setBackBarButtonItem(back);
    if (Ref<SysNavigationController> navigation = navigationController())
        if (const Ref<SysNavigationBar>& bar = navigation->navigationBar())
            _ldApplyThemeNavbarStyle(*bar, LDUITheme::themeForGame(_gameRecord ? _gameRecord->game() : nullptr),
                                     int(LDNavbarStyle::formSheet));

    if (const Ref<LDTableView>& table = ldTableView()) {
        table->setAllowsSelection(false);
        table->setAllowsSelectionDuringEditing(false);
        table->setBackgroundColor(SysColor::clearColor());
        table->setOpaque(true);
        table->setSeparatorStyle(SysTableViewSeparatorStyle::none);
        table->setContentMode(SysViewContentMode::topLeft);
        // Only a tablet table outside the form sheet loses its header and footer heights; on a
        // phone or in the sheet they stay as they were.
        if (SysScreen::isPad() && !isInFormSheet()) {
            table->setSectionHeaderHeight(0);
            table->setSectionFooterHeight(0);
        }
    }
    if (SysScreen::isPad() && isInFormSheet())
        set_ldShadowStyle(self<SysViewController>(), LDShadowStyle::none);

    // This comes after the base loadView, since the sections draw on the table and its status
    // view. The check keeps sections that an earlier refresh has already made and perhaps filled.
    if (!retainedSectionDataSource())
        setupSectionDataSource(make<LDSectionArrayDataSource>());
    if (_achievementViewSection) {
        // This is set on every load of the view, so a view loaded again hands over the record held
        // at that moment.
        _achievementViewSection->setGameRecord(_gameRecord);
        // A section made before the view had no table to take the status view from.
        if (!_achievementViewSection->bgView())
            _achievementViewSection->setBgView(_ldBackgroundView(self<SysViewController>()));
    }
}

std::optional<double> LDAchievementViewControllerPrivate::marginForTableView(const Ref<SysTableView>&) {
    return SysScreen::isPad() ? 20.0 : 0.0;
}

Ref<SysBarButtonItem> LDAchievementViewControllerPrivate::makePlayButton() {
    // The navigation item belongs to this controller and holds the button, which holds the
    // handler. A strong reference here would close that circle and keep the controller alive.
    WeakRef<LDAchievementViewControllerPrivate> weak = self<LDAchievementViewControllerPrivate>();
    return make<SysBarButtonItem>(LDLocalizedString("PLAY_BUTTON_TITLE"), SysBarButtonItemStyle::done,
                                  [weak](const Ref<SysBarButtonItem>&) {
                                      if (auto me = weak.lock())
                                          me->playTapped();
                                  });
}

// Before the view is loaded only the flag is kept, and viewWillAppear adds the button later. Once
// it is loaded, the right-hand item changes at once, and hiding clears it.
void LDAchievementViewControllerPrivate::setPlayButtonVisible(bool visible) {
    _playButtonVisible = visible;
    if (!isViewLoaded())
        return;
    navigationItem()->setRightBarButtonItem(visible ? makePlayButton() : nullptr);
}

std::string LDAchievementViewControllerPrivate::title() const {
    return LDLocalizedString("ACHIEVEMENTS");
}

void LDAchievementViewControllerPrivate::localPlayerDidAuthenticate(const SysNotification&) {
    // This asks the sections again for what they already hold; it starts no load.
    if (Ref<SysTableView> table = tableView())
        table->reloadData();
}

void LDAchievementViewControllerPrivate::viewDidUnload() {
    LDTableViewControllerV2::viewDidUnload();
    _achievements.clear();
}

void LDAchievementViewControllerPrivate::viewWillAppear(bool animated) {
    LDTableViewControllerV2::viewWillAppear(animated);
    ldAdjustBackgroundForSplitPosition(self<SysViewController>());
    if (_playButtonVisible)
        navigationItem()->setRightBarButtonItem(makePlayButton());
}

void LDAchievementViewControllerPrivate::viewDidLayoutSubviews() {
    LDTableViewControllerV2::viewDidLayoutSubviews();
    const Ref<LDTableView>& table = ldTableView();
    if (!table)
        return;
    double width = table->frame().size.width;
    // A width is recorded when a refresh ends, and layouts before that reload nothing. With 320
    // recorded, a pass at 480 stores 480 and reloads the rows for it. Storing comes first, so a
    // layout pass caused by the reload finds equal widths and stops there.
    if (_laidOutTableWidth > 0 && width != _laidOutTableWidth) {
        _laidOutTableWidth = width;
        reloadTableData();
    }
}

// With no record, no game, or a missing or empty bundle identifier, nothing is launched and
// nothing is counted.
void LDAchievementViewControllerPrivate::playGameOfRecord(const Ref<LDGameRecord>& record) {
    Ref<LDGame> game = record ? record->game() : nullptr;
    std::optional<std::string> bundle = game ? game->bundleIdentifier() : std::nullopt;
    if (!bundle || bundle->empty())
        return;
    SysApplication::launchApplicationWithIdentifierSuspended(*bundle, false);
    LDUsageCounters::increment("play.achievement");
}

void LDAchievementViewControllerPrivate::playTapped() {
    playGameOfRecord(_gameRecord);
}

void LDAchievementViewControllerPrivate::willAnimateRotationToInterfaceOrientationDuration(
    SysInterfaceOrientation orientation, double duration) {
    LDTableViewControllerV2::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    // Filling the new bounds can change the table's width, which viewDidLayoutSubviews then
    // answers with a reload.
    if (Ref<SysTableView> table = tableView(); table && isViewLoaded())
        table->setFrame(view()->bounds());
}

void LDAchievementViewControllerPrivate::updateStatusWithError(const Ref<SysError>& error) {
    Ref<LDBackgroundView> background = _ldBackgroundView(self<SysViewController>());
    if (!background)
        return;
    background->setInfoWithError(error);
    // The text depends on this controller's own list, not on the section's rows. When the list is
    // empty, an error selects the failure text and no error selects the text for having no
    // achievements.
    if (!_achievements.empty())
        background->setStatus("");
    else
        background->setStatus(LDLocalizedString(error ? "UNABLE_TO_LOAD_ACHIEVEMENTS" : "NO_ACHIEVEMENTS"));
}

void LDAchievementViewControllerPrivate::updateContentsForRecords(std::vector<Ref<LDGameRecord>> records,
                                                                  ErrorHandler handler) {
    // While a launch snapshot is drawn nothing is loaded, and the handler is not called.
    if (SysApplication::isDrawingLaunchSnapshot())
        return;
    if (!retainedSectionDataSource())
        setupSectionDataSource(make<LDSectionArrayDataSource>());
    // This may still be null, which the end of the method counts as a finished load.
    Ref<LDTableViewControllerDataSource> source = sectionDataSource();

    auto update = std::make_shared<ContentUpdate>();
    // The strong reference keeps the controller alive until both loads have answered.
    Ref<LDAchievementViewControllerPrivate> me = self<LDAchievementViewControllerPrivate>();
    auto join = [me, update, handler = std::move(handler)](const Ref<SysError>& error) mutable {
        // A failure is reported even when the other load finishes after it and succeeds.
        if (!update->firstError)
            update->firstError = error;
        // If the record load fails, the count goes from 2 to 1 and its error is kept. When the
        // section load then succeeds, the count reaches 0 and the handler receives that first
        // error.
        if (--update->outstanding != 0)
            return;
        // The table is reloaded before the handler runs, so the handler finds the new rows in
        // place. Recording the width here stops the next layout pass from reloading again at the
        // same width.
        me->reloadTableData();
        if (const Ref<LDTableView>& table = me->ldTableView())
            me->_laidOutTableWidth = table->frame().size.width;
        if (handler) {
            // Moving the handler out releases what it captured once this call returns, even if a
            // load still holds its callback.
            ErrorHandler call = std::move(handler);
            call(update->firstError);
        }
    };
    // A reset leaves no record: none goes into the list.
    std::vector<Ref<LDGameRecord>> present;
    for (Ref<LDGameRecord>& record : records)
        if (record)
            present.push_back(std::move(record));
    // Both callbacks share one join through the pointer. Separate copies would each carry their
    // own handler.
    auto shared = std::make_shared<decltype(join)>(std::move(join));
    LDGameRecord::updateGameRecordsWithCompletionHandlerAndError(present,
                                                                 [shared](const Ref<SysError>& e) { (*shared)(e); });
    // Without a source the second answer is given here as a success; otherwise the count would
    // stay at 1 and the handler would never run.
    if (source)
        source->refreshDataWithCompletionHandlerAndError([shared](const Ref<SysError>& e) { (*shared)(e); });
    else
        (*shared)(nullptr);
}

void LDAchievementViewControllerPrivate::_ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) {
    // After a reset the record is null and gets filtered out, but the sections are still
    // refreshed.
    updateContentsForRecords({_gameRecord}, std::move(handler));
}

// From here on Play does nothing, and themes are requested for no particular game.
void LDAchievementViewControllerPrivate::_ldResetContents() {
    _achievements.clear();
    _gameRecord = nullptr;
    LDTableViewControllerV2::_ldResetContents();
}

// Without a description or an image source the result is null and the handler is dropped uncalled,
// so a caller must not wait for it.
Ref<SysImage> LDAchievementViewControllerPrivate::tokenImageForAchievementWithCompletionHandler(
    const Ref<LDAchievementDescription>& description, ImageHandler handler) {
    if (!description)
        return nullptr;
    Ref<LDImageSource> source = LDUITheme::themeForGame(_gameRecord ? _gameRecord->game() : nullptr)
                                    ->imageSource(LDThemeImageSource::achievementIconSource);
    return source ? source->imageForIdentifierWithCompletionHandler(description->imageURL(), std::move(handler))
                  : nullptr;
}

} // namespace ludora
