#pragma once

#include "ludora/core/records/LDScoreInternal.h"
#include "ludora/host/base/SysError.h"

#include <functional>

namespace ludora {

/// One player's result in one leaderboard category. A game makes one, sets its
/// value and reports it; leaderboards hand out the scores of their answers.
/// Scores can be kept in a keyed archive and reported later.
class LDScore : public SysObject, public SysCoding {
public:
    using ErrorHandler = std::function<void(const Ref<SysError>& error)>;

    /// A score of the local player in the current game's default category (none before sign-in), dated now.
    LDScore();
    /// A score of the local player in `category`, dated now.
    explicit LDScore(std::optional<std::string> category);
    /// A score over `internal`, or over an empty record.
    explicit LDScore(Ref<LDScoreInternal> internal);
    static Ref<LDScore> createWithInternalRepresentation(Ref<LDScoreInternal> internal) {
        return make<LDScore>(std::move(internal));
    }

    const Ref<LDScoreInternal>& internal() const { return _internal; }
    void setInternal(Ref<LDScoreInternal> internal);

    std::int64_t value() const { return _internal->value; }
    void setValue(std::int64_t value) { _internal->value = value; }
    const std::optional<std::string>& formattedValue() const { return _internal->formattedValue; }
    void setFormattedValue(std::optional<std::string> text) { _internal->formattedValue = std::move(text); }
    const std::optional<std::string>& category() const { return _internal->category; }
    void setCategory(std::optional<std::string> category) { _internal->category = std::move(category); }
    std::uint64_t context() const { return _internal->context; }
    void setContext(std::uint64_t context) { _internal->context = context; }
    const std::optional<SysDate>& date() const { return _internal->date; }
    const std::optional<std::string>& playerID() const { return _internal->playerID; }
    void setPlayerID(std::optional<std::string> identifier) { _internal->playerID = std::move(identifier); }
    /// 1 for the best; 0 when not ranked.
    std::int32_t rank() const { return static_cast<std::int32_t>(_internal->rank); }
    void setRank(std::int32_t rank) { _internal->rank = static_cast<std::uint32_t>(rank); }

    /// When set, a report also makes the score's category the player's default leaderboard. Not archived.
    bool shouldSetDefaultLeaderboard() const { return _shouldSetDefaultLeaderboard; }
    void setShouldSetDefaultLeaderboard(bool value) { _shouldSetDefaultLeaderboard = value; }

    /// Sends the score as it is now: its value, category and context, with the time of sending.
    /// Without a category a game built for the newest host raises LDInvalidArgumentException.
    /// The handler runs once, on the main queue, after every answer, with the submission's error
    /// first.
    void reportScoreWithCompletionHandler(ErrorHandler handler);

    /// Only "internal".
    void encodeWithCoder(SysCoder& coder) const override;
    /// "internal", or the separate keys of older archives.
    void initWithCoder(const SysCoder& coder) override;

    std::string description() const override;

private:
    Ref<LDScoreInternal> _internal = LDScoreInternal::internalRepresentation();
    bool _shouldSetDefaultLeaderboard = false;
};

} // namespace ludora
