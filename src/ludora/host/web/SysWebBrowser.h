#pragma once

// The browser engine behind every web view: one headless browser process for the whole game,
// started when the first page needs it and ended with the last. It is driven over a pair of pipes
// (never a debugging port), messages being JSON objects ended by a zero byte, and runs with a
// profile folder of its own that is deleted when it ends.

#include "ludora/host/base/SysValue.h"

#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ludora {

/// One page's end of the browser: it gets the events of its own session, on the browser's
/// reader thread, and hears once when the browser has gone.
class SysWebBrowserClient {
public:
    virtual ~SysWebBrowserClient() = default;
    virtual void browserDidSendEvent(const std::string& method, const SysValue& params) = 0;
    virtual void browserDidEnd() = 0;
};

class SysWebBrowser : public SysObject {
public:
    using Reply = std::function<void(const SysValue& result, const std::string& error)>;

    /// The running browser, started now if none runs; none when it cannot be started (a log
    /// line then says what to install). Holders keep it running.
    static Ref<SysWebBrowser> shared();

    /// Whether a browser runs for this game now.
    static bool isStarted();

    /// The browser program: the setting `LUDORA_CHROMIUM`, else the first of the usual names on
    /// the PATH. None when there is none.
    static std::optional<std::string> executable();

    /// Public keys (Base64 of the SHA-256 of the key's DER form) whose certificates the browser
    /// takes although no authority vouches for them. Read when a browser starts, which adds the
    /// service's own key when its certificate is the one the device pins (`SysServiceTrust.h`).
    static void setTrustedPublicKeys(std::vector<std::string> keys);
    /// That digest of a PEM certificate's public key; none for text that holds no certificate.
    static std::optional<std::string> publicKeyDigestOfCertificate(std::string_view pem);

    SysWebBrowser(int toBrowser, int fromBrowser, pid_t pid, std::string profile);
    ~SysWebBrowser() override;

    /// Sends a command, to the browser itself (empty session) or to a page's session. The reply
    /// comes on the reader thread; a browser that has gone replies with an error at once.
    void send(const std::string& method, SysDictionary params, const std::string& session = {}, Reply reply = {});

    /// Events of `session` go to `client` while it lives, until it is removed.
    void addClient(const std::string& session, std::weak_ptr<SysWebBrowserClient> client);
    void removeClient(const std::string& session);

    bool isRunning() const;

private:
    void readLoop();
    void dispatch(const SysValue& message);
    void ended();

    int _toBrowser;
    int _fromBrowser;
    pid_t _pid;
    std::string _profile;
    std::thread _reader;
    mutable std::mutex _lock;
    std::mutex _writeLock; // apart, so that a full pipe never stops the reader
    std::int64_t _nextID = 1;
    std::map<std::int64_t, Reply> _replies;
    std::map<std::string, std::weak_ptr<SysWebBrowserClient>> _clients;
    bool _running = true;
};

} // namespace ludora
