#pragma once

// A web view's delegate for tests: it writes down every request it is offered and every event of the
// load, and answers the offers as the test tells it.

#include "ludora/host/web/SysWebView.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ludora::test {

class SysRecordingWebDelegate : public SysWebViewDelegate {
public:
    /// A request the view offered, with its fields as the delegate saw them.
    struct Asked {
        std::string url;
        SysWebViewNavigationType type;
        std::map<std::string, std::string> fields;

        /// Whether it carries any of the library's own "x-ld-" fields.
        bool hasLibraryField() const {
            return std::any_of(fields.begin(), fields.end(),
                               [](const auto& field) { return field.first.rfind("x-ld-", 0) == 0; });
        }
    };
    std::vector<Asked> asked;
    /// "asked URL", "start", "finish" and "fail", in order.
    std::vector<std::string> events;
    std::vector<std::int64_t> failures;
    std::function<bool(const Ref<SysMutableURLRequest>&)> answer = [](const auto&) {
        return true;
    };

    bool webViewShouldStartLoadWithRequestNavigationType(const Ref<SysWebView>&,
                                                         const Ref<SysMutableURLRequest>& request,
                                                         SysWebViewNavigationType type) override {
        Asked entry{request->url(), type, {}};
        for (const auto& [name, value] : request->allHTTPHeaderFields())
            entry.fields[name] = value;
        asked.push_back(entry);
        events.push_back("asked " + request->url());
        return answer(request);
    }
    void webViewDidStartLoad(const Ref<SysWebView>&) override { events.push_back("start"); }
    void webViewDidFinishLoad(const Ref<SysWebView>&) override { events.push_back("finish"); }
    void webViewDidFailLoadWithError(const Ref<SysWebView>&, const Ref<SysError>& error) override {
        events.push_back("fail");
        failures.push_back(error->code());
    }
    std::size_t count(const std::string& event) const { return std::count(events.begin(), events.end(), event); }
    bool askedFor(const std::string& url) const {
        return std::any_of(asked.begin(), asked.end(), [&](const Asked& entry) { return entry.url == url; });
    }
};

} // namespace ludora::test
