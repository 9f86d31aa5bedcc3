/*
 * Runs one headless browser process for the web views to share and talks to it over two pipes, in
 * JSON messages that each end with a zero byte. `send` files a reply handler under a number and
 * writes the command; a reader thread takes in what comes back, handing answers to their handlers
 * and events to the client registered for the session. `_lock` guards the handlers, the clients
 * and the running flag, while `_writeLock` keeps messages whole. When the browser's pipe ends, the
 * handlers and clients still registered are told. Trusted keys have to be set before the launch,
 * since they travel on the command line.
 */
#include "ludora/host/web/SysWebBrowser.h"

#include "ludora/host/base/SysBase64.h"
#include "ludora/host/base/SysFileDescriptor.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/web/SysServiceTrust.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ludora {

namespace {

namespace fs = std::filesystem;

// Allocated once and not freed, like the two below, so it can still be used while the program's
// statics are being destroyed.
std::mutex& sharedLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

// Weak, so that the browser lives only as long as someone holds it; this entry alone does not keep
// the process running.
std::weak_ptr<SysWebBrowser>& sharedBrowser() {
    static auto* browser = new std::weak_ptr<SysWebBrowser>;
    return *browser;
}

// Guarded by `sharedLock`, which `shared` holds while `launch` copies the list.
std::vector<std::string>& trustedKeys() {
    static auto* keys = new std::vector<std::string>;
    return *keys;
}

/// A descriptor moved above the three standard ones and the two the browser expects, so that
/// placing it at 3 or 4 in the child never collides with another.
int highDescriptor(int descriptor) {
    // Close-on-exec keeps the game's own pipe ends out of child processes. A browser that
    // inherited the write end of its command pipe would not see that pipe close.
    int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 10);
    ::close(descriptor);
    return moved;
}

// Goes through PATH by index: in "/usr/bin:/bin" the first colon is at 8, so the next folder
// starts at 9 and ends at 13, the size; the start then becomes 14 and the loop stops.
std::optional<std::string> onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
        // An empty PATH entry leaves a plain name without a parent folder and is skipped, so the
        // working directory is not searched on its account.
        if (!candidate.parent_path().empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}

// `--remote-debugging-pipe` makes the browser read commands from descriptor 3 and write answers
// and events to 4, the places where `launch` puts the pipes.
std::vector<std::string> arguments(const std::string& program, const std::string& profile,
                                   const std::vector<std::string>& keys) {
    std::vector<std::string> all{program,
                                 "--headless=new",
                                 "--remote-debugging-pipe",
                                 "--user-data-dir=" + profile,
                                 "--no-first-run",
                                 "--no-default-browser-check",
                                 "--disable-background-networking",
                                 "--disable-component-update",
                                 "--disable-sync",
                                 "--disable-extensions",
                                 "--disable-default-apps",
                                 "--disable-gpu",
                                 "--mute-audio",
                                 "--password-store=basic"};
    // The browser's own sandbox needs privileges that a root process must not lend it.
    if (::geteuid() == 0)
        all.push_back("--no-sandbox");
    // Keys are joined with commas, "A" and "B" becoming "A,B"; with no keys the switch is left
    // out.
    if (!keys.empty()) {
        std::string list;
        for (const std::string& key : keys)
            list += (list.empty() ? "" : ",") + key;
        all.push_back("--ignore-certificate-errors-spki-list=" + list);
    }
    all.push_back("about:blank");
    return all;
}

/// A game that simply exits leaves its browser's profile behind (the browser itself quits when its
/// pipe closes): the next browser removes the profiles of games that no longer run.
void removeAbandonedProfiles() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), error)) {
        std::string name = entry.path().filename().string();
        const std::string prefix = "ludora-web-";
        if (name.rfind(prefix, 0) != 0 || !entry.is_directory(error))
            continue;
        std::size_t end = name.find('-', prefix.size());
        // From "ludora-web-4321-a1B2c3" this takes "4321", between the prefix's end at 11 and the
        // dash at 15. A name without that second dash gives no digits and is left alone.
        std::string digits = name.substr(prefix.size(), end == std::string::npos ? 0 : end - prefix.size());
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        pid_t owner = static_cast<pid_t>(std::stol(digits));
        struct stat facts {};
        bool ours = ::stat(entry.path().c_str(), &facts) == 0 && facts.st_uid == ::geteuid();
        // Signal 0 only asks whether the process exists. Only ESRCH says that it does not; EPERM
        // would mean a living process of another user. A number that has been given to a new
        // process merely keeps the folder for longer.
        if (ours && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove_all(entry.path(), ignored);
        }
    }
}

// Called with `sharedLock` held, so other callers of `shared` wait until the browser has been
// started or has failed to start.
Ref<SysWebBrowser> launch() {
    auto program = SysWebBrowser::executable();
    if (!program) {
        SysLog::write("web view: no browser found; install the chromium package or set LUDORA_CHROMIUM");
        return nullptr;
    }
    removeAbandonedProfiles();
    std::string pattern =
        (fs::temp_directory_path() / ("ludora-web-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    // `mkdtemp` fills in the X's in place, so from here on `pattern` is the real folder's path.
    if (!::mkdtemp(pattern.data())) {
        SysLog::write("web view: no folder for the browser's profile");
        return nullptr;
    }
    int commands[2], events[2];
    if (::pipe(commands) != 0 || ::pipe(events) != 0) {
        fs::remove_all(pattern);
        return nullptr;
    }
    for (int* descriptor : {&commands[0], &commands[1], &events[0], &events[1]})
        *descriptor = highDescriptor(*descriptor);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies at 3 and 4 do not inherit close-on-exec, so they are the pipe ends that the
    // browser keeps. Its own output goes to /dev/null.
    posix_spawn_file_actions_adddup2(&actions, commands[0], 3);
    posix_spawn_file_actions_adddup2(&actions, events[1], 4);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The service's own certificate, if it is the one the device pins, besides those set.
    std::vector<std::string> keys = trustedKeys();
    // Added to a copy, so the shared list keeps only what was set. The service is asked anew at
    // each launch, and a renewed certificate with a matching pin therefore takes effect with the
    // next browser.
    if (auto service = SysPinnedServicePublicKey(std::chrono::seconds(2)))
        keys.push_back(*service);
    auto all = arguments(*program, pattern, keys);
    // These pointers lead into the strings of `all`, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int failed = posix_spawn(&pid, program->c_str(), &actions, nullptr, argv.data(), environ);
    // The child has its copies now, so the game closes its own of those two ends. If it kept the
    // write end of `events`, `readLoop` would not see the pipe end when the browser quits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(commands[0]);
    ::close(events[1]);
    if (failed != 0) {
        ::close(commands[1]);
        ::close(events[0]);
        fs::remove_all(pattern);
        SysLog::write("web view: the browser " + *program + " could not be started");
        return nullptr;
    }
    // A write to a browser that has gone must fail, not end the game.
    std::signal(SIGPIPE, SIG_IGN);
    // The new object takes over both descriptors, the process to reap and the folder to delete.
    return make<SysWebBrowser>(commands[1], events[0], pid, pattern);
}

/// A page's last reference must not go on the reader thread: the page would end there, and with
/// it perhaps the browser whose thread it is.
void letGoOnMainThread(std::shared_ptr<SysWebBrowserClient> client) {
    // The task does nothing; the reference it captured goes when the main queue disposes of it.
    SysQueue::main()->async([client = std::move(client)] {});
}

} // namespace

// The lock spans both check and launch, so two callers at once cannot start two browsers. A
// browser that has ended is replaced even if pages still hold it, and after a failed launch the
// next call tries again.
Ref<SysWebBrowser> SysWebBrowser::shared() {
    std::lock_guard guard(sharedLock());
    if (auto running = sharedBrowser().lock(); running && running->isRunning())
        return running;
    auto browser = launch();
    sharedBrowser() = browser;
    return browser;
}

bool SysWebBrowser::isStarted() {
    std::lock_guard guard(sharedLock());
    auto running = sharedBrowser().lock();
    return running && running->isRunning();
}

// LUDORA_CHROMIUM may be a path or a name to look up on PATH. A setting that leads nowhere gives
// none; the usual names are not tried in its place.
std::optional<std::string> SysWebBrowser::executable() {
    if (const char* setting = std::getenv("LUDORA_CHROMIUM"); setting && *setting) {
        if (::access(setting, X_OK) == 0)
            return std::string(setting);
        return onPath(setting);
    }
    for (const char* name : {"chromium", "chromium-browser"})
        if (auto found = onPath(name))
            return found;
    return std::nullopt;
}

// A browser that is already running keeps the keys it was started with.
void SysWebBrowser::setTrustedPublicKeys(std::vector<std::string> keys) {
    std::lock_guard guard(sharedLock());
    trustedKeys() = std::move(keys);
}

// Digests only the certificate's public key structure, with its algorithm, so the result differs
// from the certificate's fingerprint and stays the same when a certificate is renewed with the
// same key.
std::optional<std::string> SysWebBrowser::publicKeyDigestOfCertificate(std::string_view pem) {
    BIO* memory = BIO_new_mem_buf(pem.data(), int(pem.size()));
    X509* certificate = memory ? PEM_read_bio_X509(memory, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(memory);
    if (!certificate)
        return std::nullopt;
    unsigned char* der = nullptr;
    // With `der` null OpenSSL allocates the buffer, hence the OPENSSL_free below. The key belongs
    // to the certificate and has to be encoded before that is freed.
    int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate), &der);
    X509_free(certificate);
    if (length <= 0)
        return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    bool done = EVP_Digest(der, std::size_t(length), digest, &digestLength, EVP_sha256(), nullptr) == 1;
    OPENSSL_free(der);
    if (!done)
        return std::nullopt;
    return SysBase64::encode(std::string_view(reinterpret_cast<const char*>(digest), digestLength));
}

SysWebBrowser::SysWebBrowser(int toBrowser, int fromBrowser, pid_t pid, std::string profile)
    : _toBrowser(toBrowser)
    , _fromBrowser(fromBrowser)
    , _pid(pid)
    , _profile(std::move(profile)) {
    _reader = std::thread([this] { readLoop(); });
}

SysWebBrowser::~SysWebBrowser() {
    // Closing its command pipe tells the browser to quit; one that does not is ended.
    ::close(_toBrowser);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int status = 0;
    // `waitpid` gives 0 while the browser still runs; any other answer ends the wait. Looking
    // every 10 ms also reaps the process, so no zombie stays behind.
    while (::waitpid(_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, &status, 0);
            break;
        }
        ::usleep(10000);
    }
    if (_reader.get_id() == std::this_thread::get_id())
        _reader.detach();
    else if (_reader.joinable())
        _reader.join();
    ::close(_fromBrowser);
    // Comes last, because a browser still running could write to its profile again.
    std::error_code ignored;
    fs::remove_all(_profile, ignored);
}

bool SysWebBrowser::isRunning() const {
    std::lock_guard guard(_lock);
    return _running;
}

void SysWebBrowser::send(const std::string& method, SysDictionary params, const std::string& session, Reply reply) {
    std::int64_t id;
    {
        std::lock_guard guard(_lock);
        if (!_running) {
            if (reply)
                reply(SysValue(), "the browser has gone");
            return;
        }
        id = _nextID++;
        // Filed before the message is written, since the answer can reach the reader thread before
        // this call returns.
        if (reply)
            _replies.emplace(id, std::move(reply));
    }
    // A command to a page looks like {"id":7,"method":"Page.enable","params":{},"sessionId":"S"};
    // without a session it addresses the browser itself.
    SysDictionary message{{"id", id}, {"method", method}, {"params", std::move(params)}};
    if (!session.empty())
        message.emplace("sessionId", session);
    auto text = SysJSON::write(SysValue(std::move(message)));
    bool sent = false;
    if (text) {
        // JSON escapes a zero character inside a string, so a bare zero byte can only be the end
        // of a message.
        text->push_back('\0');
        // A lock of its own, so that a write stuck on a full pipe does not stop the reader from
        // looking up handlers. `isRunning` takes `_lock` inside it; taking the two in the opposite
        // order elsewhere could deadlock.
        std::lock_guard guard(_writeLock);
        sent = isRunning() && SysWriteAll(_toBrowser, *text);
    }
    if (!sent) {
        Reply pending;
        {
            std::lock_guard guard(_lock);
            // `ended` may have taken the handler already. Whoever removes it from the table calls
            // it, so it is not called twice.
            if (auto entry = _replies.find(id); entry != _replies.end()) {
                pending = std::move(entry->second);
                _replies.erase(entry);
            }
        }
        if (pending)
            pending(SysValue(), "the command could not be sent");
    }
}

// A second client for the same session replaces the first. The reference is weak, so registering
// does not keep a page alive.
void SysWebBrowser::addClient(const std::string& session, std::weak_ptr<SysWebBrowserClient> client) {
    std::lock_guard guard(_lock);
    _clients[session] = std::move(client);
}

// An event that `dispatch` has already picked up may still arrive after this returns.
void SysWebBrowser::removeClient(const std::string& session) {
    std::lock_guard guard(_lock);
    _clients.erase(session);
}

void SysWebBrowser::readLoop() {
    std::string pending;
    char buffer[65536];
    SysReadLimits limits;
    limits.maxBytes = 256u << 20;
    for (;;) {
        ssize_t count = ::read(_fromBrowser, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        // Zero means that the browser has closed its end, usually by quitting; other errors end
        // the loop too.
        if (count <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(count));
        std::size_t start = 0;
        // One read may hold several messages or part of one. With `{"id":1}`, a zero byte and
        // `{"id"`, the zero is at 8, the first message is parsed, and dropping 9 bytes leaves
        // `{"id"` for the next read to complete.
        for (std::size_t end; (end = pending.find('\0', start)) != std::string::npos; start = end + 1) {
            auto message = SysJSON::parse(std::string_view(pending).substr(start, end - start), nullptr, limits);
            if (message && message->dictionary())
                dispatch(*message);
        }
        pending.erase(0, start);
    }
    ended();
}

// A message with an id answers a command; one without is an event. The handler is taken out under
// the lock but called after it is released, so it may send further commands.
void SysWebBrowser::dispatch(const SysValue& message) {
    if (const SysValue* id = message["id"]) {
        Reply reply;
        {
            std::lock_guard guard(_lock);
            if (auto entry = _replies.find(id->int64Value()); entry != _replies.end()) {
                reply = std::move(entry->second);
                _replies.erase(entry);
            }
        }
        if (!reply)
            return;
        // An empty text tells the handler of success, so an error that brings no message of its
        // own is reported as "failed".
        const SysValue* error = message["error"];
        const SysValue* text = error ? (*error)["message"] : nullptr;
        const SysValue* result = message["result"];
        reply(result ? *result : SysValue(), error ? (text && text->string() ? *text->string() : "failed") : "");
        return;
    }
    const SysValue* method = message["method"];
    if (!method || !method->string())
        return;
    const SysValue* params = message["params"];
    // A page's own events name its session; the browser's word that a page went names it inside.
    std::string session;
    // The outer name goes first because in a screencast frame the inner `sessionId` is the
    // picture's number, not a page's session; it is sent back unchanged in the acknowledgement.
    if (const SysValue* named = message["sessionId"]; named && named->string())
        session = *named->string();
    else if (const SysValue* inner = params ? (*params)["sessionId"] : nullptr; inner && inner->string())
        session = *inner->string();
    // Each picture of a page is answered at once, so that the next one may come.
    if (*method->string() == "Page.screencastFrame" && params)
        if (const SysValue* frame = (*params)["sessionId"])
            send("Page.screencastFrameAck", SysDictionary{{"sessionId", *frame}}, session);
    std::shared_ptr<SysWebBrowserClient> client;
    {
        // The strong reference keeps the client alive through the call below, which runs without
        // the lock so that the client may add or remove itself.
        std::lock_guard guard(_lock);
        if (auto entry = _clients.find(session); entry != _clients.end())
            client = entry->second.lock();
    }
    if (!client)
        return;
    client->browserDidSendEvent(*method->string(), params ? *params : SysValue(SysDictionary()));
    letGoOnMainThread(std::move(client));
}

void SysWebBrowser::ended() {
    std::map<std::int64_t, Reply> replies;
    std::vector<std::shared_ptr<SysWebBrowserClient>> clients;
    {
        std::lock_guard guard(_lock);
        // Cleared in the same locked step that empties the table, so a later `send` is refused
        // instead of filing a handler that nobody would call.
        _running = false;
        replies.swap(_replies);
        for (auto& [session, client] : _clients)
            if (auto alive = client.lock())
                clients.push_back(std::move(alive));
    }
    for (auto& [id, reply] : replies)
        reply(SysValue(), "the browser has gone");
    for (auto& client : clients) {
        client->browserDidEnd();
        letGoOnMainThread(std::move(client));
    }
}

} // namespace ludora
