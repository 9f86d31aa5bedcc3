#pragma once

// A real service on loopback in this process, with a data folder of its own,
// and a client that speaks the device's side of the contract to it: HTTPS that
// trusts the service's certificate by its fingerprint, CBOR operation bodies,
// pictures and the push WebSocket.

#include "arenet/ArenetServer.h"
#include "arenet/ArenetService.h"

#include "support/TemporaryFolder.h"

#include "ludora/host/base/SysValue.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace ludora::arenet::test {

struct ArenetReply {
    int httpStatus = 0;
    SysDictionary answer;

    int status() const;
    /// The member of the answer, or the null value.
    const SysValue& operator[](const std::string& key) const;
    const SysValue& result() const { return (*this)["result"]; }
};

/// A started service. Stopping and starting it again keeps its data folder.
class ArenetTestService {
public:
    ArenetTestService();
    ~ArenetTestService();

    void start();
    void stop();

    const std::filesystem::path& folder() const { return _folder.path(); }
    unsigned short port() const { return _port; }
    ArenetService& service() { return *_service; }
    const std::string& fingerprint() const { return _fingerprint; }
    /// The service's certificate, PEM-encoded.
    std::string certificatePEM() const;

    /// Adds a game from a description written into the data folder.
    void loadGame(const std::string& json);
    /// Adds an account directly; answers its player identifier.
    std::string addAccount(const std::string& name, const std::string& password, const std::string& alias);
    void setState(const std::string& name, ArenetAccountState state);

private:
    ludora::test::TemporaryFolder _folder;
    std::unique_ptr<ArenetService> _service;
    std::unique_ptr<ArenetServer> _server;
    std::thread _thread;
    unsigned short _port = 0;
    std::string _fingerprint;
    std::filesystem::path _certificate;
};

/// One device: a connection to the service and the token it holds.
class ArenetTestDevice {
public:
    ArenetTestDevice(unsigned short port, std::string fingerprint, std::string bundle = "org.example.tiles");
    ~ArenetTestDevice();

    /// Calls an operation with the device's token; body is the request's body (null for none).
    ArenetReply call(const std::string& key, const SysValue& body = {}, const SysDictionary& header = {});
    /// Posts raw bytes as an operation's body.
    ArenetReply post(const std::string& path, const std::string& bytes, const std::string& authorization = "");
    /// Posts an operation as a client that waits for the go-ahead before it sends the body; the status of the
    /// interim answer (100, or the final one when the service refused at once) and the final reply.
    std::pair<int, ArenetReply> postAskingFirst(const std::string& key, const std::string& bytes);
    /// GET of a path or absolute URL under the service; the status and bytes.
    std::pair<int, std::string> get(const std::string& pathOrURL);

    /// A request of any method on a fresh connection, with exactly these fields (and the host's); the status
    /// and the body.
    std::pair<int, std::string> request(const std::string& method, const std::string& path,
                                        const std::map<std::string, std::string>& fields, const std::string& body = "");

    /// Signs in with a name and password and keeps the token.
    ArenetReply signIn(const std::string& name, const std::string& password);

    std::string token;
    std::string bundle;
    std::string bundleVersion = "1.0";
    /// The device identifier the calls name.
    std::string device = "test-device";

private:
    struct Connection;
    std::unique_ptr<Connection> _connection;
    unsigned short _port;
    std::string _fingerprint;
};

/// A push WebSocket of one token, reading notices.
class ArenetTestPush {
public:
    ArenetTestPush(unsigned short port, const std::string& fingerprint, const std::string& token,
                   const std::string& device = "test-device");
    ~ArenetTestPush();
    bool connected() const { return _connected; }
    /// The next notice, or nothing when none came within the time.
    std::optional<SysDictionary> next(std::chrono::milliseconds within = std::chrono::seconds(5));

private:
    struct Socket;
    std::unique_ptr<Socket> _socket;
    bool _connected = false;
};

/// A PNG of `width` × `height` pixels of noise (which does not compress), different for each seed.
SysData noisePicture(int width, int height, unsigned seed);

/// A game with two leaderboards (one low-to-high) that both count toward the overall one,
/// and three achievements, one of them hidden.
std::string tilesGameJSON();

} // namespace ludora::arenet::test
