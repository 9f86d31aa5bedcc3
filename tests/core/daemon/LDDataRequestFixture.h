#pragma once

// The fixture of the request tests, with a scripted daemon shared by the whole suite.

#include "core/daemon/LDRequestTestSupport.h"
#include "core/daemon/LDScriptedDaemon.h"

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysBundle.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace ludora {

inline Ref<LDResponse> answerWith(SysValue result) {
    auto response = LDResponse::response();
    response->result = std::move(result);
    return response;
}

/// The data requests that a script keeps unanswered. Shared with the script, which
/// may still run on the daemon's thread after the test that made it has ended.
class HeldRequests {
public:
    static std::shared_ptr<HeldRequests> make() { return std::make_shared<HeldRequests>(); }
    static LDScriptedDaemon::Script script(const std::shared_ptr<HeldRequests>& held) {
        return [held](LDScriptedDaemon&, const LDScriptedDaemon::Request& r) {
            std::lock_guard guard(held->_lock);
            held->_items.push_back(r);
            held->_added.notify_all();
        };
    }
    /// The request held `index`-th. The daemon counts a request before its script holds it, so this
    /// waits a little for one that is on its way.
    LDScriptedDaemon::Request at(std::size_t index) {
        std::unique_lock guard(_lock);
        _added.wait_for(guard, std::chrono::seconds(10), [&] { return _items.size() > index; });
        return _items.at(index);
    }

private:
    std::mutex _lock;
    std::condition_variable _added;
    std::vector<LDScriptedDaemon::Request> _items;
};

/// One scripted daemon for the whole suite: the process keeps one connection,
/// so the tests share it and each sets its own script.
class LDDataRequestTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("LUDORA_ARENAD", "/nonexistent", 1); // never start a real daemon here
        // Count network activity, so that the tests can see it end.
        if (auto bundle = SysApplication::mainBundle())
            bundle->setInfoDictionaryValue("LDNetworkActivityManagerEnabled", true);
        daemon = new LDScriptedDaemon();
    }
    static void TearDownTestSuite() {
        delete daemon;
        daemon = nullptr;
        unsetenv("LUDORA_ARENAD");
    }
    void SetUp() override {
        daemon->clearRequests();
        daemon->setNewRequestPortEachRendezvous(false);
        daemon->setScript(
            [](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) { d.answer(r, answerWith("ok")); });
        LDPlayerAuthentication::setCurrent(nullptr);
    }
    void TearDown() override {
        LDPlayerAuthentication::setCurrent(nullptr);
        LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
    }

    static inline LDScriptedDaemon* daemon = nullptr;
};

} // namespace ludora
