// The store client over its files in the device folder.

#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/store/SysInstalledApplications.h"
#include "ludora/host/store/SysStoreDevice.h"
#include "ludora/host/store/SysStoreDownloadManager.h"
#include "ludora/host/store/SysStoreFolder.h"
#include "ludora/host/store/SysStoreItemLookupRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

using namespace ludora;

namespace {

// Stores a value as JSON under the given name in the store folder, creating the folder first so it
// also works right after a test has removed it. The files outlive the test that wrote them: a
// later call with the same name replaces the content, and only a test that calls remove_all starts
// from an empty folder.
void writeStoreFile(const char* name, const SysValue& value) {
    std::filesystem::create_directories(SysStoreFolder());
    // A fatal assertion returns from this helper only; the calling test is marked failed but runs
    // on.
    ASSERT_TRUE(SysJSON::writeFile(SysStoreFolder() / name, value));
}

/// A delegate that waits for its one call.
class Outcome : public SysStoreItemLookupRequestDelegate {
public:
    // Stores the result before waking the waiter, all under the mutex, so whoever sees the raised
    // count also sees the items.
    void itemLookupRequestDidFindItems(const Ref<SysStoreItemLookupRequest>&,
                                       const std::vector<Ref<SysStoreItem>>& found) override {
        std::lock_guard guard(lock);
        ++calls;
        items = found;
        changed.notify_all();
    }
    // Counts as the one call too, so a failed look-up ends the wait at once rather than by
    // time-out; the test then tells the two apart by `error`.
    void requestDidFailWithError(const Ref<SysStoreItemLookupRequest>&, const Ref<SysError>& failure) override {
        std::lock_guard guard(lock);
        ++calls;
        error = failure;
        changed.notify_all();
    }
    // True once either callback has run, false on time-out. The count is tested before sleeping,
    // so an answer that came before the wait began is not missed.
    bool wait(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, timeout, [this] { return calls > 0; });
    }

    std::mutex lock;
    std::condition_variable changed;
    int calls = 0;
    std::vector<Ref<SysStoreItem>> items;
    Ref<SysError> error;
};

// Starts a look-up for one number or an array of them and returns the delegate that collects its
// answer, without waiting for it.
std::shared_ptr<Outcome> lookUp(SysValue identifiers, bool cancel = false) {
    auto outcome = std::make_shared<Outcome>();
    auto request = make<SysStoreItemLookupRequest>();
    request->setStoreIdentifierParameter(std::move(identifiers));
    request->setDelegate(outcome);
    // A look-up may end before a cancel right after its start; one cancelled first never runs.
    if (cancel)
        request->cancel();
    request->start();
    return outcome;
}

} // namespace

TEST(SysStore, ALookUpFindsTheListedItemsAndFailsWithoutACatalogue) {
    // With the folder gone there is no catalogue to read, so even a well-formed identifier must
    // end in the error callback.
    std::filesystem::remove_all(SysStoreFolder());
    auto missing = lookUp(std::int64_t{1});
    ASSERT_TRUE(missing->wait());
    ASSERT_TRUE(missing->error);
    EXPECT_TRUE(missing->error->is(SysStoreErrorDomain, SysStoreErrorUnavailable));

    // Three cases in one catalogue: a full entry, one with nothing but its identifier, and one
    // whose identifier is a string.
    writeStoreFile("catalogue.json",
                   SysArray{SysDictionary{{"storeIdentifier", 7}, {"title", "Seven"}, {"expirationDate", 2000000000}},
                            SysDictionary{{"storeIdentifier", 8}}, SysDictionary{{"storeIdentifier", "9"}}});
    // Of the three asked for, 7 is listed, 9 matches only the string "9", and 10 is absent: one
    // item comes back, and the misses raise no error.
    auto found = lookUp(SysArray{7, 9, 10});
    ASSERT_TRUE(found->wait());
    EXPECT_FALSE(found->error);
    ASSERT_EQ(found->items.size(), 1u) << "an entry whose identifier is no number is no item";
    EXPECT_EQ(found->items[0]->storeIdentifier(), 7);
    EXPECT_EQ(found->items[0]->title(), std::optional<std::string>("Seven"));
    EXPECT_EQ(found->items[0]->expirationDate(), SysDate{2000000000});

    // Entry 8 has no optional fields: title and price come back empty, while the rating count
    // falls back to 0.
    auto single = lookUp(std::int64_t{8});
    ASSERT_TRUE(single->wait());
    ASSERT_EQ(single->items.size(), 1u);
    EXPECT_FALSE(single->items[0]->title());
    EXPECT_FALSE(single->items[0]->priceText());
    EXPECT_EQ(single->items[0]->userRatingCount(), 0);
}

TEST(SysStore, AnEntryMayGiveWhatAStoreRowShows) {
    writeStoreFile("catalogue.json", SysArray{SysDictionary{{"storeIdentifier", 7},
                                                            {"artistName", "Ludora Labs"},
                                                            {"priceText", "0.99"},
                                                            {"userRatingCount", 1204},
                                                            {"averageUserRating", 1.5}}});
    auto found = lookUp(std::int64_t{7});
    ASSERT_TRUE(found->wait());
    ASSERT_EQ(found->items.size(), 1u);
    const Ref<SysStoreItem>& item = found->items[0];
    EXPECT_EQ(item->artistName(), std::optional<std::string>("Ludora Labs"));
    EXPECT_EQ(item->priceText(), std::optional<std::string>("0.99"));
    EXPECT_EQ(item->userRatingCount(), 1204);
    // The catalogue says 1.5, and the item caps it at 1.0.
    EXPECT_EQ(item->averageUserRating(), 1.0) << "a rating past the full row of stars is the full row";
}

TEST(SysStore, ACancelledLookUpTellsNobody) {
    writeStoreFile("catalogue.json", SysArray{SysDictionary{{"storeIdentifier", 7}}});
    // Identifier 7 is in the catalogue, so nothing but the cancel can explain the silence.
    auto outcome = lookUp(std::int64_t{7}, true);
    // Passes by timing out: the count must still be 0 after 100 ms.
    EXPECT_FALSE(outcome->wait(std::chrono::milliseconds(100)));
}

TEST(SysStore, AccountAndStoreFront) {
    std::filesystem::remove_all(SysStoreFolder());
    // Fetched before the account file exists and used again after it is written, so the same
    // device object has to pick up the new content.
    auto device = SysStoreDevice::currentDevice();
    EXPECT_FALSE(device->activeAccountName());
    writeStoreFile(
        "account.json",
        SysDictionary{{"accountName", "kim@example.org"}, {"storeFront", "143441-1,5"}, {"softwareLibrary", "A1B2"}});
    EXPECT_EQ(device->activeAccountName(), std::optional<std::string>("kim@example.org"));
    EXPECT_EQ(device->softwareLibraryIdentifier(), std::optional<std::string>("A1B2"));
    std::mutex lock;
    std::condition_variable done;
    bool loaded = false;
    // Starts out non-null, so the check for no error passes only if the handler really stored a
    // null one.
    Ref<SysError> error = SysError::make("none", 0);
    device->loadStoreFrontWithCompletionHandler([&](const Ref<SysError>& e) {
        std::lock_guard guard(lock);
        loaded = true;
        error = e;
        done.notify_all();
    });
    // Locked only after the load has started, since the handler takes the same mutex; if it has
    // already finished, `loaded` ends the wait immediately.
    std::unique_lock guard(lock);
    ASSERT_TRUE(done.wait_for(guard, std::chrono::seconds(5), [&] { return loaded; }));
    EXPECT_FALSE(error);
    EXPECT_EQ(device->storeFrontIdentifier(), std::optional<std::string>("143441-1,5"));
}

TEST(SysStore, InstalledApplicationsAreFoundByBundleIdentifier) {
    writeStoreFile("installed.json", SysDictionary{{"org.example.game", SysDictionary{{"name", "Game"}}}});
    // The result is keyed by bundle identifier like the file, and an identifier that is not
    // installed gives an empty dictionary, not a failure.
    SysDictionary found = SysInstalledApplications::applicationsWithBundleIdentifier("org.example.game");
    EXPECT_TRUE(found.contains("org.example.game"));
    EXPECT_TRUE(SysInstalledApplications::applicationsWithBundleIdentifier("org.example.other").empty());
}

TEST(SysStore, DownloadObserversHearOfEveryRewrite) {
    class Watcher : public SysStoreDownloadManagerObserver {
    public:
        void downloadManagerDownloadStatesDidChange(const Ref<SysStoreDownloadManager>&,
                                                    const std::vector<SysStoreDownload>& downloads) override {
            std::lock_guard guard(lock);
            last = downloads;
            ++calls;
            changed.notify_all();
        }
        std::mutex lock;
        std::condition_variable changed;
        std::vector<SysStoreDownload> last;
        int calls = 0;
    };
    auto watcher = std::make_shared<Watcher>();
    auto manager = SysStoreDownloadManager::softwareDownloadManager();
    // Registered before the file is written, so that the write is a change the observer can hear
    // of.
    manager->addObserver(watcher);
    writeStoreFile("downloads.json", SysArray{SysDictionary{{"applicationIdentifier", 7}, {"bundleIdentifier", "b"}}});
    {
        std::unique_lock guard(watcher->lock);
        // Waits for a non-empty list rather than for any call, so a notice with no downloads in it
        // would not end the wait early.
        ASSERT_TRUE(watcher->changed.wait_for(guard, std::chrono::seconds(5), [&] { return !watcher->last.empty(); }));
        EXPECT_EQ(watcher->last[0].applicationIdentifier, std::optional<std::int64_t>(7));
        EXPECT_EQ(watcher->last[0].bundleIdentifier, std::optional<std::string>("b"));
    }
    // Removal goes by raw pointer; the lock was released with the block above, so a notice still
    // under way can finish.
    manager->removeObserver(watcher.get());
    // The manager answers from the file's one entry even with this observer gone.
    EXPECT_EQ(manager->downloads().size(), 1u);
}
