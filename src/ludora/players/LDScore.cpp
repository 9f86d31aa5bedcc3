#include "ludora/players/LDScore.h"

#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/device/SysDeviceFacts.h"
#include "ludora/players/LDExceptions.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLeaderboard.h"
#include "ludora/players/LDPlayerIdentity.h"
#include "ludora/players/requests/LDSubmitScoreDataRequest.h"

namespace ludora {

namespace {

/// Waits for the answers of one report and calls its handler once, after the last.
struct LDScoreReport {
    int outstanding = 1;
    Ref<SysError> submissionError;
    Ref<SysError> otherError;
    LDScore::ErrorHandler handler;

    void finish(const Ref<SysError>& error, bool submission) {
        (submission ? submissionError : otherError) = error;
        if (--outstanding > 0 || !handler)
            return;
        Ref<SysError> reported = submissionError ? submissionError : otherError;
        SysQueue::main()->async([handler = std::move(handler), reported] { handler(reported); });
    }
};

} // namespace

LDScore::LDScore()
    : LDScore(LDGame::currentGame()->defaultCategory()) {}

LDScore::LDScore(std::optional<std::string> category) {
    _internal->playerID = LDLocalPlayerIdentifier();
    _internal->category = std::move(category);
    _internal->date = SysDate::now();
}

LDScore::LDScore(Ref<LDScoreInternal> internal) {
    setInternal(std::move(internal));
}

void LDScore::setInternal(Ref<LDScoreInternal> internal) {
    _internal = internal ? std::move(internal) : LDScoreInternal::internalRepresentation();
}

void LDScore::reportScoreWithCompletionHandler(ErrorHandler handler) {
    if (!category() && SysDeviceFacts::current().isLinkedOnOrAfter(11))
        throw SysException(LDInvalidArgumentException, "A LDScore must specify a category.");
    auto report = std::make_shared<LDScoreReport>();
    report->handler = std::move(handler);
    if (LDPreferences::sharedPreferences()->isStoreDemoModeEnabled()) {
        report->finish(nullptr, true);
        return;
    }
    auto request = make<LDSubmitScoreDataRequest>();
    request->setScore(self<LDScore>());
    request->setCompletionBlock(
        [report](const Ref<LDResponse>& response) { report->finish(response ? response->error : nullptr, true); });
    request->send();
    // Counted before either answer can come: answers arrive on the main queue, after this returns.
    if (_shouldSetDefaultLeaderboard) {
        ++report->outstanding;
        LDLeaderboard::setDefaultLeaderboardWithCompletionHandler(
            category(), [report](const Ref<SysError>& error) { report->finish(error, false); });
    }
}

void LDScore::encodeWithCoder(SysCoder& coder) const {
    coder.encodeObject("internal", SysValue(_internal));
}

void LDScore::initWithCoder(const SysCoder& coder) {
    _shouldSetDefaultLeaderboard = false;
    if (const SysValue* internal = coder.decodeObject("internal")) {
        setInternal(internal->object<LDScoreInternal>());
        return;
    }
    // An archive of an older release: the fields under keys of their own.
    _internal = LDScoreInternal::internalRepresentation();
    auto text = [&coder](const char* key) -> std::optional<std::string> {
        const SysValue* value = coder.decodeObject(key);
        return value && value->string() ? std::optional<std::string>(*value->string()) : std::nullopt;
    };
    auto number = [&coder](const char* key) -> const SysValue* {
        const SysValue* value = coder.decodeObject(key);
        return value && value->isNumber() ? value : nullptr;
    };
    if (const SysValue* value = number("value"))
        _internal->value = value->int64Value();
    _internal->formattedValue = text("formattedValue");
    _internal->category = text("category");
    if (const SysValue* date = coder.decodeObject("date"))
        _internal->date = date->date();
    _internal->playerID = text("playerID");
    if (const SysValue* rank = number("rank"))
        _internal->rank = static_cast<std::uint32_t>(rank->int64Value());
    if (const SysValue* context = number("context"))
        _internal->context = context->kind() == SysValue::Kind::Int ? static_cast<std::uint64_t>(context->int64Value())
                                                                    : context->uint64Value();
}

std::string LDScore::description() const {
    return SysObject::description() +
           SysFormat("<%p> player:%@ rank:%d date:%@ value:%lld formattedValue:%@ context:%llu",
                     static_cast<const void*>(this), playerID(), rank(), date() ? SysValue(*date()) : SysValue(),
                     value(), formattedValue(), context());
}

} // namespace ludora
