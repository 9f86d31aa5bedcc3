/*
 * Judges whether an IPv4 address or host name can be reached by matching it against the machine's
 * own interfaces and the kernel's route table. Scheduling records the present flags as a baseline
 * and hands the target to the monitor, whose notices lead to a recheck that queues the callback if
 * the flags differ. A target's lock guards its callback, queue and last flags, and is not held
 * while flags are worked out or the monitor is called. The callback must be set before scheduling.
 */
#include "ludora/host/base/SysReachability.h"

#include "ludora/host/base/SysReachabilityMonitor.h"

#include <arpa/inet.h>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/route.h>
#include <netdb.h>
#include <sstream>
#include <vector>

namespace ludora {

namespace {

struct Route {
    std::string interface;
    std::uint32_t destination; // network byte order, as the kernel prints it
    std::uint32_t mask;
    unsigned flags;
    long metric;
};

// Never destroyed, so the monitor's detached thread can still take it while the process exits.
std::mutex& routeFileLock() {
    static auto* lock = new std::mutex();
    return *lock;
}
std::filesystem::path& routeFileOverride() {
    static auto* path = new std::filesystem::path();
    return *path;
}

// None means the table could not be opened. A table without rows gives an empty vector, which
// judge takes as having no route.
std::optional<std::vector<Route>> readRoutes() {
    std::filesystem::path path = "/proc/net/route";
    {
        std::lock_guard guard(routeFileLock());
        if (!routeFileOverride().empty())
            path = routeFileOverride();
    }
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::vector<Route> routes;
    std::string line;
    std::getline(file, line); // the column titles
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string interface, destination, gateway, flags, refs, use, metric, mask;
        if (!(fields >> interface >> destination >> gateway >> flags >> refs >> use >> metric >> mask))
            continue;
        routes.push_back({interface, static_cast<std::uint32_t>(std::strtoul(destination.c_str(), nullptr, 16)),
                          static_cast<std::uint32_t>(std::strtoul(mask.c_str(), nullptr, 16)),
                          static_cast<unsigned>(std::strtoul(flags.c_str(), nullptr, 16)),
                          std::strtol(metric.c_str(), nullptr, 10)});
    }
    return routes;
}

bool isCellularInterface(const std::string& name) {
    for (const char* prefix : {"wwan", "wwp", "rmnet", "ppp", "ccmni"})
        if (name.rfind(prefix, 0) == 0)
            return true;
    return false;
}

bool isLoopback(in_addr address) {
    return (ntohl(address.s_addr) >> 24) == 127;
}

bool isOwnAddress(in_addr address) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next)
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET && (entry->ifa_flags & IFF_UP))
            found = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr == address.s_addr;
    freeifaddrs(list);
    return found;
}

std::optional<std::uint32_t> judge(in_addr address) {
    constexpr std::uint32_t local = SysReachabilityReachable | SysReachabilityIsLocalAddress | SysReachabilityIsDirect;
    // A zero address asks about the default route, so it skips the interface test and goes on to
    // the routes.
    if (isLoopback(address) || (address.s_addr != 0 && isOwnAddress(address)))
        return local;
    auto routes = readRoutes();
    if (!routes)
        return std::nullopt;
    const Route* best = nullptr;
    for (const auto& route : *routes) {
        if (!(route.flags & RTF_UP) || (address.s_addr & route.mask) != route.destination)
            continue;
        // The longest mask wins, then the lowest metric: a 24-bit mask beats a 16-bit one whatever
        // their metrics. Starting at -1 lets a default route, of length 0, be chosen, and keeps
        // best from being read while null.
        int length = std::popcount(route.mask), bestLength = best ? std::popcount(best->mask) : -1;
        if (length > bestLength || (length == bestLength && route.metric < best->metric))
            best = &route;
    }
    // A nonzero address that no route matches gets 0, which means unreachable, not unknown.
    if (!best)
        return address.s_addr == INADDR_ANY && SysServiceIsOnLoopback()
                   ? SysReachabilityReachable | SysReachabilityIsLocalAddress
                   : 0u;
    std::uint32_t flags = SysReachabilityReachable;
    if (!(best->flags & RTF_GATEWAY))
        flags |= SysReachabilityIsDirect;
    if (isCellularInterface(best->interface))
        flags |= SysReachabilityIsCellular;
    return flags;
}

bool isHostName(const std::string& name) {
    if (name.empty() || name.size() > 253)
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            return false;
    return true;
}

} // namespace

// Strips the value down to its host: me@localhost:80/x loses its path, then the part up to the at
// sign, then the port, leaving localhost.
bool SysServiceIsOnLoopback() {
    const char* service = std::getenv("LUDORA_SERVICE");
    if (!service || !*service)
        return true;
    std::string text(service);
    if (auto scheme = text.find("://"); scheme != std::string::npos)
        text.erase(0, scheme + 3);
    text = text.substr(0, text.find('/'));
    if (auto at = text.rfind('@'); at != std::string::npos)
        text.erase(0, at + 1);
    // Tested before the port is cut, since cutting at the first colon would break up a bracketed
    // IPv6 address.
    if (text.rfind("[::1]", 0) == 0)
        return true;
    text = text.substr(0, text.find(':'));
    in_addr address{};
    return text == "localhost" || (inet_pton(AF_INET, text.c_str(), &address) == 1 && isLoopback(address));
}

SysReachability::SysReachability(std::optional<in_addr> address, std::string name)
    : _address(address)
    , _name(std::move(name)) {}

// The monitor lists targets by raw pointer. An entry left behind would make add mistake a new
// target at the same memory address for one already listed.
SysReachability::~SysReachability() {
    SysReachabilityMonitor::shared().remove(this);
}

Ref<SysReachability> SysReachability::withAddress(const sockaddr* address, socklen_t length) {
    if (!address || length != sizeof(sockaddr_in) || address->sa_family != AF_INET)
        return nullptr;
    sockaddr_in ipv4{};
    std::memcpy(&ipv4, address, sizeof ipv4);
    return make<SysReachability>(ipv4.sin_addr, std::string());
}

Ref<SysReachability> SysReachability::withHostName(std::string name) {
    if (!isHostName(name))
        return nullptr;
    return make<SysReachability>(std::nullopt, std::move(name));
}

// May block in the name lookup. The monitor's thread gets here through recheck, so a slow resolver
// holds up the targets after this one.
std::optional<std::uint32_t> SysReachability::flags() const {
    if (_address)
        return judge(*_address);
    in_addr numeric{};
    if (inet_pton(AF_INET, _name.c_str(), &numeric) == 1)
        return judge(numeric);
    if (_name == "localhost")
        return judge(in_addr{htonl(INADDR_LOOPBACK)});
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    // A name that does not resolve counts as unreachable, not unknown. Of several addresses found,
    // only the first is judged.
    if (getaddrinfo(_name.c_str(), nullptr, &hints, &found) != 0 || !found)
        return 0u;
    in_addr resolved = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return judge(resolved);
}

void SysReachability::setCallback(Callback callback) {
    std::lock_guard guard(_lock);
    _callback = std::move(callback);
}

bool SysReachability::schedule(Ref<SysQueue> queue) {
    {
        std::lock_guard guard(_lock);
        if (!_callback || !queue)
            return false;
        _queue = std::move(queue);
    }
    auto current = flags();
    {
        // The baseline is stored before the target is added, so the first notice has something to
        // compare with. Scheduling itself does not call back.
        std::lock_guard guard(_lock);
        _lastFlags = current;
    }
    return SysReachabilityMonitor::shared().add(std::static_pointer_cast<SysReachability>(shared_from_this()));
}

void SysReachability::unschedule() {
    SysReachabilityMonitor::shared().remove(this);
    std::lock_guard guard(_lock);
    // A callback already queued holds its own copy and can still run after this.
    _queue = nullptr;
}

void SysReachability::recheck() {
    auto current = flags();
    std::lock_guard guard(_lock);
    if (!_queue || !_callback || current == _lastFlags)
        return;
    _lastFlags = current;
    // async does not run the work before it returns, so a callback that takes this lock, through
    // setCallback for example, does not deadlock. Unreadable tables reach the callback as 0.
    _queue->async([callback = _callback, value = current.value_or(0)] { callback(value); });
}

void SysReachability::setRouteTableForTesting(const std::filesystem::path& file) {
    {
        // Released before the recheck, because readRoutes takes this same non-recursive lock.
        std::lock_guard guard(routeFileLock());
        routeFileOverride() = file;
    }
    SysReachabilityMonitor::shared().recheckAll();
}

} // namespace ludora
