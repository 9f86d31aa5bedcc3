#pragma once

#include "ludora/controls/LDMultilineCellContentView.h"

namespace ludora {

class LDGame;
class LDGameRecord;

/// A game's row in the service's own application: the icon and up to four lines of the game's name,
/// when it was last played, the achievements earned and the leaderboard rank of the record's player.
class LDGameCellContents : public LDMultilineCellContentView {
public:
    /// `lines` lines; rows are made by the factories, which style them.
    explicit LDGameCellContents(int lines);

    static Ref<LDGameCellContents> gameCellContentsWithTheme(const Ref<LDUITheme>& theme);
    /// 4 on the tablet, 3 on the handset.
    static int lineCount();
    /// 106 on the tablet, 61 on the handset.
    static double defaultRowHeight();

    /// The record of the player the row is about; its game becomes the row's game.
    const Ref<LDGameRecord>& details() const { return _details; }
    void setDetails(Ref<LDGameRecord> record);
    /// The local player's record of the same game, for comparisons.
    const Ref<LDGameRecord>& localDetails() const { return _localDetails; }
    void setLocalDetails(Ref<LDGameRecord> record) { _localDetails = std::move(record); }
    const Ref<LDGame>& game() const { return _game; }
    /// Another game drops the record.
    virtual void setGame(Ref<LDGame> game);

    /// Forgets the game and both records.
    void prepareForReuse() override;
    void layoutSubviews() override;
    void refreshExpensiveContent() override;

    /// The look of the lines.
    virtual void configureLines();
    /// Writes the lines from the game and the records.
    virtual void updateLines();
    /// The icon the game's image source holds now, or the default one.
    void updateIconFromCache();
    /// None: lines are written by `updateLines`.
    virtual std::optional<std::string> textForLine(std::size_t) const { return std::nullopt; }

    /// "n of m" achievements of the record; none when the game has none.
    static std::optional<std::string> achievementsStringWithGameRecord(const Ref<LDGameRecord>& record);
    /// The rank of the record's player on the game's leaderboard.
    virtual std::string leaderboardStringWithGameRecord(const Ref<LDGameRecord>& record,
                                                        const Ref<LDGameRecord>& localRecord) const;

protected:
    /// Whether the game and each record the row holds have been loaded.
    bool isValid() const;

    template <class Row> static Ref<Row> makeRow(const Ref<LDUITheme>& theme, int lines) {
        auto row = make<Row>(lines);
        row->setTheme(theme);
        row->configureLines();
        return row;
    }

private:
    Ref<LDGameRecord> _details;
    Ref<LDGameRecord> _localDetails;
    Ref<LDGame> _game;
};

} // namespace ludora
