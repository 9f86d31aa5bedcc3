// Hands outside bytes to arenad as one message of its push connection from the service: what is a notice goes to
// the device's processes (none listen here), the service's own words are acted on, and nothing else is.
//
// arenad's parts are linked in; the service is one that cannot be reached, and the device is a folder of the
// run's own.
#include "arenad/ArenadDevice.h"
#include "arenad/ArenadPush.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

using namespace ludora;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("LUDORA_SERVICE", "https://127.0.0.1:9", 1);
    static char folder[] = "/tmp/ludora-fuzz-push-XXXXXX";
    if (::mkdtemp(folder)) {
        ::setenv("LUDORA_HOME", folder, 1);
        std::atexit([] { std::filesystem::remove_all(folder); });
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    arenad::ArenadPush::receive(arenad::ArenadDevice::shared(),
                                std::string_view(reinterpret_cast<const char*>(bytes), size));
    return 0;
}
