// Reads outside bytes as what a browser posts to the service's account pages: a query or a form body. The
// decoder may refuse a pair but never crash or read out of bounds, and every value it gives back, once escaped
// for the page, holds none of the characters that would end an attribute or start an element.
#include "arenet/ArenetPageHtml.h"
#include "arenet/ArenetPages.h"

#include <cstdlib>
#include <string_view>

using namespace ludora::arenet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(bytes), size);
    for (const auto& [name, value] : ArenetPages::decodeForm(text)) {
        std::string shown = ArenetPageHtml::escape(value);
        if (shown.find_first_of("<>\"'") != std::string::npos)
            std::abort();
        std::string encoded = ArenetPageCommand::encode(value, true);
        if (encoded.find(':') != std::string::npos || (!value.empty() && encoded[0] != '%'))
            std::abort();
    }
    return 0;
}
