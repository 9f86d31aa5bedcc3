/*
 * Builds the text greedily: names are appended while the measured string stays within the width,
 * and if some are left over, names are taken off the end again until the remaining-count suffix
 * fits as well. When no name is left, the total count is returned without being measured. An empty
 * list gives an empty string.
 */
#include "ludora/screens/compose/LDRecipientListStrings.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/text/SysStringDrawing.h"

namespace ludora {

namespace {

bool fits(const std::string& text, double width, const Ref<SysFont>& font) {
    return SysStringSizeWithFont(text, font).width <= width;
}

std::string formattedCount(std::size_t count) {
    return ld_formatIntegerWithGrouping(static_cast<std::int32_t>(count), true);
}

} // namespace

std::string ld_commaSeparatedRecipientListWithWidthForFont(const std::vector<std::string>& texts, double width,
                                                           const Ref<SysFont>& font) {
    const std::size_t count = texts.size();
    if (count < 1)
        return {};
    const std::string separator = LDLocalizedString("RECIPIENT_SEPERATOR_IN_INACTIVE_COMPOSE_FIELD");
    std::string text;
    // Where the text stood before each element that made it in, so that it can be cut back.
    std::vector<std::size_t> lengthsBefore;
    for (const std::string& element : texts) {
        std::string candidate = text;
        if (!lengthsBefore.empty())
            candidate += separator;
        candidate += element;
        if (!fits(candidate, width, font))
            break;
        lengthsBefore.push_back(text.size());
        text = std::move(candidate);
    }
    if (lengthsBefore.size() == count)
        return text;

    const std::string extraFormat = LDLocalizedString("EXTRA_RECIPIENTS_FORMAT");
    // With five names of which two fit, the suffix first counts 3; if that is too wide, the second
    // name goes together with its separator and the suffix counts 4. If the first name did not fit
    // above, the loop is skipped.
    while (!lengthsBefore.empty()) {
        std::string result = text + SysFormat(extraFormat, formattedCount(count - lengthsBefore.size()));
        if (fits(result, width, font))
            return result;
        text.resize(lengthsBefore.back());
        lengthsBefore.pop_back();
    }
    const char* key = count == 1 ? "RECIPIENT_COUNT_SINGULAR" : "RECIPIENT_COUNT_PLURAL";
    return SysFormat(LDLocalizedString(key), formattedCount(count));
}

} // namespace ludora
