/*
 * Loads one player's achievements for a game and supplies the table section that lists them. A
 * refresh starts three loads sharing one Refresh; the last to finish replaces the description
 * lookup and the achievement list and calls endRefresh, which updates the status view and reports
 * to the caller. Rows find their description by identifier and get a token image, a not-started
 * icon or a progress image. Token images come from the theme's image source; progress images are
 * drawn on a background queue and cached for all sections. Late images reach their row through a
 * handler from imageSetterFor.
 */
#include "ludora/screens/achievements/LDAchievementSectionDataSource.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysTableViewCell.h"
#include "ludora/look/brushes/LDAchievementProgressBrush.h"
#include "ludora/look/images/LDImageContext.h"
#include "ludora/look/images/LDImageSource.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDAchievement.h"
#include "ludora/players/LDAchievementDescription.h"
#include "ludora/players/LDGameRecord.h"
#include "ludora/screens/LDRepresentedIdentifier.h"
#include "ludora/screens/achievements/LDAchievementCellContent.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDTableViewCell.h"

#include <cmath>

namespace ludora {

namespace {

/// What the three (or four) loads of one refresh share until the last has finished.
struct Refresh {
    // Has to be set to the number of loads before the first one starts, since finish counts down
    // from it.
    int outstanding = 0;
    Ref<SysError> firstError;
    std::vector<Ref<LDAchievementDescription>> descriptions;
    std::vector<Ref<LDAchievement>> achievements;

    /// Counts one load down; true for the last.
    bool finish(const Ref<SysError>& error) {
        // For results of null, E1 and E2 in that order, E1 is kept and only the third call answers
        // true.
        if (!firstError)
            firstError = error;
        return --outstanding == 0;
    }
};

// Only exactly 1 is singular; 2 and also a negative count take the plural.
const char* byCount(std::int64_t count, const char* zero, const char* singular, const char* plural) {
    return count == 0 ? zero : count == 1 ? singular : plural;
}

std::string grouped(std::int64_t value) {
    return LDFormattedStringWithGroupingFromInteger(value);
}

Ref<LDUITheme> themeOf(const Ref<LDGameRecord>& record) {
    return LDUITheme::themeForGame(record ? record->game() : nullptr);
}

} // namespace

LDAchievementSectionDataSource::LDAchievementSectionDataSource() {
    setShowMoreItemCount(showAll);
}

const Ref<SysCache>& LDAchievementSectionDataSource::progressImageCache() {
    // The host empties every memory cache when it is warned that memory runs low.
    static const Ref<SysCache>* cache = [] {
        // The holder is allocated once and never deleted, so the cache is not torn down with the
        // static objects at exit, when a rendering may still be finishing. Its count limit is 20
        // images.
        auto* made = new Ref<SysCache>(make<SysCache>("LDAchievementProgressImages"));
        (*made)->setCountLimit(20);
        return made;
    }();
    return *cache;
}

std::vector<Ref<LDGameRecord>>
LDAchievementSectionDataSource::recordList(std::initializer_list<Ref<LDGameRecord>> records) {
    // A reset leaves no record; there is nothing of it to refresh.
    std::vector<Ref<LDGameRecord>> list;
    for (const Ref<LDGameRecord>& record : records)
        if (record)
            list.push_back(record);
    return list;
}

void LDAchievementSectionDataSource::showStatusWithError(const Ref<LDBackgroundView>& view, bool hasRows,
                                                         const Ref<SysError>& error) {
    if (!view)
        return;
    // The error goes to the view even when there are rows; only the status text gives way to them.
    view->setInfoWithError(error);
    if (hasRows)
        view->setStatus("");
    else
        view->setStatus(LDLocalizedString(error ? "UNABLE_TO_LOAD_ACHIEVEMENTS" : "NO_ACHIEVEMENTS"));
}

void LDAchievementSectionDataSource::updateStatusWithError(const Ref<SysError>& error) {
    showStatusWithError(_bgView, !_achievements.empty(), error);
}

LDAchievementSectionDataSource::DescriptionLookup
LDAchievementSectionDataSource::lookupOf(const std::vector<Ref<LDAchievementDescription>>& descriptions) {
    // Descriptions without an identifier cannot be looked up and are left out; for a repeated
    // identifier the last one wins.
    DescriptionLookup lookup;
    for (const Ref<LDAchievementDescription>& description : descriptions)
        if (description && description->identifier())
            lookup[*description->identifier()] = description;
    return lookup;
}

void LDAchievementSectionDataSource::endRefresh(const Ref<SysError>& firstError, const ErrorHandler& handler) {
    if (_bgView)
        _bgView->setLoading(false);
    // The status tells of any failure, not only of the load that happened to finish last.
    updateStatusWithError(firstError);
    // The handler is queued instead of called here, so it never runs inside the refresh's own
    // callback.
    if (handler)
        SysQueue::main()->async([handler, error = firstError] { handler(error); });
}

void LDAchievementSectionDataSource::refreshDataWithCompletionHandlerAndError(ErrorHandler handler) {
    auto refresh = std::make_shared<Refresh>();
    refresh->outstanding = 3;
    if (_bgView)
        _bgView->setLoading(_achievements.empty());

    // Without a record the loads get a null game and player and an empty record list. The
    // countdown needs each of them to call back exactly once even then, or the refresh would not
    // end.
    Ref<LDGame> game = _gameRecord ? _gameRecord->game() : nullptr;
    Ref<LDPlayer> player = _gameRecord ? _gameRecord->player() : nullptr;
    Ref<LDAchievementSectionDataSource> me = self<LDAchievementSectionDataSource>();
    // The three callbacks each take a copy of join, which holds the section and the shared state
    // until they have run.
    auto join = [me, refresh, handler = std::move(handler)](const Ref<SysError>& error) {
        if (!refresh->finish(error))
            return;
        // Both are replaced together, so that each achievement can find its description. After a
        // failed load they are built from what arrived, which can be nothing.
        me->_achievementDescriptionsLookup = lookupOf(refresh->descriptions);
        me->_achievements =
            LDAchievement::nonHiddenAchievementsForDescriptions(refresh->descriptions, refresh->achievements);
        me->endRefresh(refresh->firstError, handler);
    };

    LDGameRecord::updateGameRecordsWithCompletionHandlerAndError(recordList({_gameRecord}), join);
    LDAchievementDescription::loadAchievementDescriptionsForGameWithCompletionHandler(
        game, [refresh, join](const auto& descriptions, const Ref<SysError>& error) {
            if (descriptions)
                refresh->descriptions = *descriptions;
            join(error);
        });
    LDAchievement::loadAchievementsForGamePlayerWithCompletionHandler(
        game, player, [refresh, join](const auto& achievements, const Ref<SysError>& error) {
            if (achievements)
                refresh->achievements = *achievements;
            join(error);
        });
}

void LDAchievementSectionDataSource::tableViewUpdateStatusViewBeforeLoading(const Ref<LDTableView>&,
                                                                            const Ref<LDBackgroundView>& statusView) {
    // Kept for the refresh, which has no view passed to it.
    _bgView = statusView;
    if (_achievements.empty() && _bgView)
        _bgView->setLoadingWithNoDelay();
}

void LDAchievementSectionDataSource::tableViewUpdateStatusViewAfterLoadingWithError(
    const Ref<LDTableView>&, const Ref<LDBackgroundView>& statusView, const Ref<SysError>&) {
    // With no rows the view is left alone, so that the status text set by updateStatusWithError
    // stays.
    if (_achievements.empty() || !statusView)
        return;
    statusView->setLoading(false);
    statusView->clearStatus();
}

int LDAchievementSectionDataSource::sectionItemCountInTableView(const Ref<LDTableView>&) {
    return int(_achievements.size());
}

Ref<SysObject> LDAchievementSectionDataSource::tableViewItemAtIndex(const Ref<LDTableView>&, int index) {
    // An index outside the list gives null, for which tableViewPrepareContentsForItem returns its
    // contents unfilled.
    return index >= 0 && std::size_t(index) < _achievements.size() ? _achievements[std::size_t(index)] : nullptr;
}

double LDAchievementSectionDataSource::tableViewHeightForContentRowAtIndexPath(const Ref<LDTableView>&,
                                                                               const SysIndexPath&) {
    return _useLargeIcons ? 107.0 : 61.0;
}

std::string LDAchievementSectionDataSource::sectionReuseIdentifierInTableView(const Ref<LDTableView>&) {
    return "AchievementViewGameCell";
}

double LDAchievementSectionDataSource::sectionHeaderHeightInTableView(const Ref<LDTableView>&) {
    return _useLargeIcons ? 24.0 : 42.0;
}

Ref<LDTableSection> LDAchievementSectionDataSource::tableViewSectionAtIndex(const Ref<LDTableView>&, int) {
    // The section answers with itself for whatever index is asked.
    return self<LDAchievementSectionDataSource>();
}

void LDAchievementSectionDataSource::tableViewWillDrawCellForRowAtIndexPath(const Ref<LDTableView>&,
                                                                            const Ref<LDTableViewCell>& cell,
                                                                            const SysIndexPath&) {
    if (cell)
        cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
}

Ref<LDAchievementDescription>
LDAchievementSectionDataSource::descriptionForAchievement(const Ref<LDAchievement>& achievement) const {
    // An achievement can lack an identifier or have no description loaded for it, so callers must
    // expect null.
    if (!achievement || !achievement->identifier())
        return nullptr;
    auto found = _achievementDescriptionsLookup.find(*achievement->identifier());
    return found == _achievementDescriptionsLookup.end() ? nullptr : found->second;
}

std::string LDAchievementSectionDataSource::pointsText(std::int64_t points) {
    // 0 and negative values take the zero key, 1 the singular, 2 and up the plural; in byCount a
    // negative value would be plural instead.
    const char* key = points >= 2   ? "ACHIEVEMENT_POINTS_PLURAL"
                      : points == 1 ? "ACHIEVEMENT_POINTS_SINGULAR"
                                    : "ACHIEVEMENT_POINTS_ZERO";
    return SysFormat(LDLocalizedString(key), grouped(points));
}

LDAchievementSectionDataSource::ImageHandler
LDAchievementSectionDataSource::imageSetterFor(const Ref<LDAchievementCellContent>& contents,
                                               const std::optional<std::string>& identifier) {
    // A weak reference, so a slow load does not keep a discarded row alive.
    WeakRef<LDAchievementCellContent> weak = contents;
    return [weak, identifier](const Ref<SysImage>& image) {
        Ref<LDAchievementCellContent> view = weak.lock();
        // A row reused for another achievement meanwhile keeps its own picture.
        if (view && image && LDRepresentedIdentifier::matches(view->representedObject(), identifier))
            view->setImage(image);
    };
}

Ref<LDAchievementCellContent> LDAchievementSectionDataSource::achievementCellContentViewForPadIdiom() {
    auto view = make<LDAchievementCellContent>();
    view->setTheme(themeOf(_gameRecord));
    view->applyPadStyling();
    return view;
}

Ref<SysView> LDAchievementSectionDataSource::tableViewPrepareContentsForItem(const Ref<LDTableView>&,
                                                                             const Ref<SysView>& contents,
                                                                             const Ref<SysObject>& item) {
    // Contents of another type are replaced by a new view. The large styling is applied only when
    // a view is made, so a reused one is not styled again here.
    auto view = std::dynamic_pointer_cast<LDAchievementCellContent>(contents);
    if (!view)
        view = _useLargeIcons ? achievementCellContentViewForPadIdiom() : make<LDAchievementCellContent>();
    auto achievement = std::dynamic_pointer_cast<LDAchievement>(item);
    Ref<LDAchievementDescription> description = descriptionForAchievement(achievement);
    if (!achievement || !description)
        return view;
    std::optional<std::string> identifier = description->identifier();
    // Set before either picture is requested, as the handlers from imageSetterFor deliver only
    // while this identifier matches.
    view->setRepresentedObject(LDRepresentedIdentifier::create(identifier));
    view->setTextForLine(pointsText(description->maximumPoints()), LDAchievementCellContent::points);

    Ref<LDUITheme> theme = themeOf(_gameRecord);
    if (achievement->percentComplete() >= 100.0) {
        view->setImageInsets({2, 2, -2, 2});
        view->setTextForLine(description->title(), LDAchievementCellContent::title);
        view->setTextForLine(description->achievedDescription(), LDAchievementCellContent::description);
        // A reused row may still hold a percentage from an unfinished achievement, so the line is
        // reset.
        view->setTextForLine(std::nullopt, LDAchievementCellContent::percent);
        view->setOffsetImage(false);
        view->setImage(tokenImageForAchievementWithCompletionHandler(description, imageSetterFor(view, identifier)));
        return view;
    }
    view->setImageInsets({1, 5, -1, 6});
    view->setTextForLine(description->title(), LDAchievementCellContent::title);
    view->setTextForLine(description->unachievedDescription(), LDAchievementCellContent::description);
    // Only exactly 0 counts as not started: 0.4 goes on to a progress image and a whole percentage
    // of 0.
    if (achievement->percentComplete() == 0) {
        view->setTextForLine(std::nullopt, LDAchievementCellContent::percent);
        view->setImage(theme->image(_useLargeIcons ? LDThemeImage::achievementsNotStartedIconSlatea
                                                   : LDThemeImage::achievementsNotStartedIcon));
        return view;
    }
    // Rounding down keeps an unfinished achievement from reading as complete: 99.9 becomes 99, not
    // 100.
    auto whole = static_cast<std::int64_t>(std::floor(achievement->percentComplete()));
    view->setTextForLine(LDFormattedStringFromPercentInteger(whole), LDAchievementCellContent::percent);
    // The achievement's identifier equals the one stored in the row, since the description was
    // found under it.
    view->setImage(
        progressImageForAchievementWithCompletionHandler(achievement, imageSetterFor(view, achievement->identifier())));
    return view;
}

Ref<SysImage>
LDAchievementSectionDataSource::progressImageForAchievementWithCompletionHandler(const Ref<LDAchievement>& achievement,
                                                                                 ImageHandler handler) {
    if (!achievement)
        return nullptr;
    const Ref<SysCache>& cache = progressImageCache();
    // The key is the progress with six decimals, so 37.5 gives 37.500000.
    std::string key = SysFormat("%f", float(achievement->percentComplete()));
    // A cached image is the answer itself; the handler is then not called.
    if (Ref<SysImage> cached = cache->objectForKey<SysImage>(key))
        return cached;

    // The theme and brush are chosen before the work is queued, so the background block captures
    // neither the section nor its record.
    Ref<LDUITheme> theme = themeOf(_gameRecord);
    Ref<LDAchievementProgressBrush> brush =
        _useLargeIcons ? theme->achievementProgressBrushPad() : theme->achievementProgressBrush();
    if (!brush)
        return nullptr;
    // The rendering reads only its own copy of the progress.
    auto progress = make<LDAchievementInternal>();
    progress->percentComplete = achievement->percentComplete();
    SysQueue::global()->async([brush, progress, key, handler = std::move(handler)] {
        SysValue input{Ref<SysObject>(progress)};
        DwSize size = brush->sizeForInput(input);
        Ref<SysImage> image;
        // An empty size gives no image, and the block on the main queue then stores nothing and
        // leaves the track showing.
        if (size.width > 0 && size.height > 0) {
            auto context = make<LDImageContext>(size, brush->scaleForInput(input), false);
            if (const Ref<DwContext>& drawing = context->dwContext()) {
                brush->drawInRectWithContextInput(DwRect{0, 0, size.width, size.height}, *drawing, input);
                image = context->image();
            }
        }
        // Back on the main queue for the handler, which changes a view. The image is cached even
        // when the row has been reused by then, so a later request for the same progress can find
        // it.
        SysQueue::main()->async([image, key, handler] {
            if (!image)
                return;
            progressImageCache()->setObjectForKey(image, key);
            if (handler)
                handler(image);
        });
    });
    // Shown until the rendering is done. For a caller on the main queue the handler cannot run
    // before this track has been set, as its block waits behind the caller.
    return brush->progressTrack();
}

Ref<SysImage> LDAchievementSectionDataSource::tokenImageForAchievementWithCompletionHandler(
    const Ref<LDAchievementDescription>& description, ImageHandler handler) {
    if (!description)
        return nullptr;
    Ref<LDImageSource> source = themeOf(_gameRecord)
                                    ->imageSource(_useLargeIcons ? LDThemeImageSource::achievementIconSourcePad
                                                                 : LDThemeImageSource::achievementIconSource);
    if (!source)
        return nullptr;
    return source->imageForIdentifierWithCompletionHandler(description->imageURL(), std::move(handler));
}

std::optional<std::string>
LDAchievementSectionDataSource::currentSectionHeaderTitleInTableView(const Ref<LDTableView>&) {
    // Without rows there is no title, even if the record knows a total.
    if (_achievements.empty())
        return std::nullopt;
    // An absent record counts as a game not played, with nothing to earn.
    std::int64_t earned = _gameRecord ? _gameRecord->achievements() : 0;
    // The total, not the earned count, picks the key's number form: 1 earned of 20 uses the
    // plural.
    std::int64_t total = _gameRecord ? _gameRecord->maxAchievements() : 0;
    bool played = _gameRecord && _gameRecord->played();
    const char* key;
    if (played)
        key = _useLargeIcons
                  ? byCount(total, "ACHIEVEMENT_N1_OF_M2_UPPERCASE_ZERO", "ACHIEVEMENT_N1_OF_M2_UPPERCASE_SINGULAR",
                            "ACHIEVEMENT_N1_OF_M2_UPPERCASE_PLURAL")
                  : byCount(total, "ACHIEVEMENT_N1_OF_M2_ZERO", "ACHIEVEMENT_N1_OF_M2_SINGULAR",
                            "ACHIEVEMENT_N1_OF_M2_PLURAL");
    else
        key = _useLargeIcons
                  ? byCount(total, "ACHIEVEMENT_COUNT_TITLE_UPPERCASE_ZERO",
                            "ACHIEVEMENT_COUNT_TITLE_UPPERCASE_SINGULAR", "ACHIEVEMENT_COUNT_TITLE_UPPERCASE_PLURAL")
                  : byCount(total, "ACHIEVEMENT_COUNT_TITLE_ZERO", "ACHIEVEMENT_COUNT_TITLE_SINGULAR",
                            "ACHIEVEMENT_COUNT_TITLE_PLURAL");
    // The arguments must fit the key chosen above: the N1_OF_M2 texts take two numbers, the
    // COUNT_TITLE texts one. A played game with 5 of 20 passes 5 and 20, an unplayed one only 20.
    if (played)
        return SysFormat(LDLocalizedString(key), grouped(earned), grouped(total));
    return SysFormat(LDLocalizedString(key), grouped(total));
}

std::optional<std::string>
LDAchievementSectionDataSource::currentSectionHeaderSecondaryTitleInTableView(const Ref<LDTableView>&) {
    bool played = _gameRecord && _gameRecord->played();
    // An unplayed game tells of the points to be had, a played one of the points earned: with 300
    // of 1000 earned the line says 300, and for a game not yet played 1000.
    std::int64_t points = !_gameRecord ? 0
                          : played     ? _gameRecord->achievementPoints()
                                       : _gameRecord->maxAchievementPoints();
    const char* key = byCount(points, "ACHIEVEMENT_POINTS_TALLY_ZERO", "ACHIEVEMENT_POINTS_TALLY_SINGULAR",
                              "ACHIEVEMENT_POINTS_TALLY_PLURAL");
    return SysFormat(LDLocalizedString(key), grouped(points));
}

} // namespace ludora
