/*
 * Decides whether a picture address may be fetched, fetches it over the device's service link or
 * by a plain HTTP exchange with a loopback host, and returns the bytes as the answer's result.
 * ArenadPictureAddressFor takes the URL apart and sets two flags, from which loadImage picks the
 * transport. Both transports give an ArenadLink::Reply, so one set of checks on outcome and status
 * serves them both. cachePhoto stands apart and only checks the renderings it is given.
 */
#include "ArenadImages.h"

#include "ArenadDevice.h"

#include "ludora/core/LDErrors.h"
#include "ludora/host/base/SysLog.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <cctype>

namespace ludora::arenad {

namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {

Ref<LDResponse> failed(LDErrorCode code, const std::string& reason) {
    Ref<SysError> error = userErrorForCodeUnderlyingError(code);
    SysDictionary info = error->userInfo().value_or(SysDictionary());
    info[SysLocalizedFailureReasonErrorKey] = reason;
    return LDResponse::responseWithError(SysError::make(LDErrorDomain, error->code(), std::move(info)));
}

// Compares text and resolves nothing. The host must already be in lower case and without brackets,
// as ArenadPictureAddressFor leaves it, or "LOCALHOST" and "[::1]" would not match.
bool isLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// A plain fetch from a loopback address (a test's pictures, a local tool). Every step runs asynchronously,
// since only then do the stream's time limits end a peer that takes the connection and never answers.
ArenadLink::Reply fetchPlain(const ArenadPictureAddress& address) {
    ArenadLink::Reply reply;
    boost::asio::io_context context;
    beast::tcp_stream stream(context);
    boost::asio::ip::tcp::resolver resolver(context);
    beast::error_code failure;
    // Drives the one pending step to its end, by which time its handler has set `failure`. The
    // restart is needed because a context that has run out of work stays stopped, and the next run
    // would return at once without doing its step.
    auto run = [&] {
        context.run();
        context.restart();
        return !failure;
    };
    auto fail = [&] {
        reply.outcome = ArenadLink::Reply::Outcome::Failed;
        reply.failure = failure.message();
        return reply;
    };
    auto endpoints = resolver.resolve(address.host, address.port, failure);
    if (failure)
        return fail();
    stream.expires_after(ArenadConnectTimeout());
    stream.async_connect(endpoints, [&](beast::error_code error, const auto&) { failure = error; });
    if (!run())
        return fail();
    // Replaces the connect limit. It is not renewed before the read, so writing the request and
    // reading the whole answer share this one span.
    stream.expires_after(ArenadExchangeTimeout());
    // Beast writes the HTTP version as a number; 11 means HTTP/1.1.
    http::request<http::empty_body> request{http::verb::get, address.target, 11};
    request.set(http::field::host, address.host + ":" + address.port);
    http::async_write(stream, request, [&](beast::error_code error, std::size_t) { failure = error; });
    if (!run())
        return fail();
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // Reading stops with an error once the body passes the limit, so an oversized picture ends in
    // fail() instead of filling memory.
    parser.body_limit(ArenadLargestPicture);
    http::async_read(stream, buffer, parser, [&](beast::error_code error, std::size_t) { failure = error; });
    if (!run())
        return fail();
    reply.outcome = ArenadLink::Reply::Outcome::Answered;
    reply.status = parser.get().result_int();
    reply.body = std::move(parser.get().body());
    return reply;
}

} // namespace

// Both flags stay false until the last test, so every early return refuses the URL, even if host,
// port or target is already filled in. Callers must look at `allowed` before using the other
// fields.
ArenadPictureAddress ArenadPictureAddressFor(const std::string& url, const ArenadServiceAddress& service) {
    ArenadPictureAddress address;
    std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos)
        return address;
    std::string scheme = url.substr(0, schemeEnd);
    // The parameter is an unsigned char because tolower is undefined for the negative values that
    // bytes above 127 have where char is signed.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string rest = url.substr(schemeEnd + 3);
    std::size_t pathStart = rest.find('/');
    std::string authority = rest.substr(0, pathStart);
    address.target = pathStart == std::string::npos ? "/" : rest.substr(pathStart);
    if (authority.find('@') != std::string::npos || address.target.find_first_of(" \r\n") != std::string::npos)
        return address; // no credentials in addresses, nothing that could split a request line
    // An IPv6 host has colons of its own, so the bracket marks its end: "[::1]:8080" gives host
    // "::1" and port "8080", while "[::1]" leaves the port empty for the default below.
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string::npos)
            return address;
        address.host = authority.substr(1, close - 1);
        address.port = close + 1 < authority.size() && authority[close + 1] == ':' ? authority.substr(close + 2) : "";
    } else {
        std::size_t colon = authority.find(':');
        address.host = authority.substr(0, colon);
        address.port = colon == std::string::npos ? "" : authority.substr(colon + 1);
    }
    std::transform(address.host.begin(), address.host.end(), address.host.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Without this, a service address written without its port would not equal service.port in the
    // test below.
    if (address.port.empty())
        address.port = scheme == "https" ? "443" : "80";
    if (!std::all_of(address.port.begin(), address.port.end(), [](unsigned char c) { return std::isdigit(c); }))
        return address;
    // The host was folded to lower case above, so service.host has to be in lower case too. Other
    // loopback addresses pass with http only; https to loopback passes just when it is the
    // service's own address.
    if (scheme == "https" && address.host == service.host && address.port == service.port) {
        address.allowed = address.viaService = true;
    } else if (scheme == "http" && isLoopback(address.host)) {
        address.allowed = true;
    }
    return address;
}

Ref<LDResponse> loadImage(const SysDictionary& header, const std::optional<SysValue>& body,
                          const ArenadClient& client) {
    auto found = header.find("header-url");
    if (found == header.end() || !found->second.string())
        return failed(LDErrorCode::InvalidParameter, "no picture address");
    ArenadDevice& device = ArenadDevice::shared();
    ArenadPictureAddress address = ArenadPictureAddressFor(*found->second.string(), device.link().address());
    if (!address.allowed) {
        SysLog::write("arenad: refused to load a picture from outside the service");
        return failed(LDErrorCode::InvalidParameter, "not an address of the service");
    }
    ArenadLink::Reply reply;
    if (address.viaService) {
        ArenadLink::Request request;
        request.method = "GET";
        request.target = address.target;
        request.largestAnswer = ArenadLargestPicture;
        // The device's token goes along on this route only; fetchPlain sends no credentials. With
        // no account held, the request goes out without the header.
        if (auto held = device.account().held())
            request.headers.emplace_back("Authorization", "Bearer " + held->token);
        reply = device.link().exchange(request);
    } else {
        reply = fetchPlain(address);
    }
    // This outcome can only come from the link, since fetchPlain reports even a refused connection
    // as Failed and so ends in the next check.
    if (reply.outcome == ArenadLink::Reply::Outcome::Unreachable)
        return LDResponse::responseWithError(ArenadUnreachableError(reply.failure));
    if (reply.outcome != ArenadLink::Reply::Outcome::Answered)
        return failed(LDErrorCode::CommunicationsFailure, reply.failure);
    // fetchPlain follows no redirects, so a 302 from a loopback host ends here as an error.
    if (reply.status != 200)
        return failed(LDErrorCode::CommunicationsFailure, "HTTP " + std::to_string(reply.status));
    auto answer = LDResponse::response();
    answer->result = SysData(reply.body.data(), reply.body.size());
    return answer;
}

Ref<LDResponse> cachePhoto(const SysDictionary& header, const std::optional<SysValue>& body,
                           const ArenadClient& client) {
    const SysValue* images = body ? (*body)["images"] : nullptr;
    if (!images || !images->dictionary() || images->dictionary()->empty())
        return failed(LDErrorCode::InvalidParameter, "no renderings of the photo");
    std::size_t total = 0;
    // One empty or non-data rendering refuses the whole photo; the map's key serves only to name
    // it in the error.
    for (const auto& [size, rendering] : *images->dictionary()) {
        if (!rendering.data() || rendering.data()->empty())
            return failed(LDErrorCode::InvalidParameter, "the rendering " + size + " holds no picture");
        total += rendering.data()->size();
    }
    // The limit is on the sum: two renderings of 5 MiB each are refused, though either would fit
    // alone.
    if (total > ArenadLargestPicture)
        return failed(LDErrorCode::InvalidParameter, "the renderings are too large");
    return LDResponse::response();
}

} // namespace ludora::arenad
