// Hands outside bytes to arenad as the header and body of one data request:
// every input gets an answer archive that the library can read. The input is
// a 4-byte little-endian header length, the header bytes and the body bytes.
//
// arenad's parts are linked in; the service it would carry operations to is
// one that cannot be reached, and the device is a folder of the run's own.
#include "arenad/ArenadDispatch.h"

#include "ludora/core/records/LDAnswerClassRegistry.h"
#include "ludora/host/base/SysPropertyList.h"

#include <cstdlib>

using namespace ludora;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("LUDORA_ARENAD_DIAGNOSTICS", "1", 1); // the echo too
    ::setenv("LUDORA_SERVICE", "https://127.0.0.1:9", 1);
    static char folder[] = "/tmp/ludora-fuzz-arenad-XXXXXX";
    if (::mkdtemp(folder))
        ::setenv("LUDORA_HOME", folder, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 4)
        return 0;
    std::size_t headerLength = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::size_t(bytes[3]) << 24;
    headerLength = std::min(headerLength, size - 4);
    SysData header(bytes + 4, headerLength);
    SysData body(bytes + 4 + headerLength, size - 4 - headerLength);
    arenad::ArenadClient client;
    client.stopSignal->stop(); // a request that would wait gives up at once
    SysData answer = arenad::ArenadDispatch::shared().answer(header, body, client);
    auto root = SysKeyedUnarchiver::unarchive(answer, LDAnswerClassRegistry());
    if (!root || !root->object<LDResponse>())
        std::abort();
    return 0;
}
