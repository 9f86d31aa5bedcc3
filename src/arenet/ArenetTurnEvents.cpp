/*
 * Keeps turn-based events as rows of tb_events and pushes a notice to the player whenever there is
 * something to fetch. The notice names only the game, so the event itself travels through take,
 * which removes the row it returns and then calls announce for whatever is left.
 */
#include "ArenetTurnEvents.h"

#include "ArenetService.h"

namespace ludora::arenet {

namespace {

void post(ArenetService& service, std::int64_t account, const std::string& game) {
    service.push().post(account, "LDAcceptedTurnBasedGameEvent", SysDictionary{{"x-ld-bundle-id", game}});
}

} // namespace

void ArenetTurnEvents::queue(ArenetService& service, std::int64_t account, const std::string& game,
                             const std::string& sessionID, ArenetTurnEvent event) {
    // The row is stored before the notice goes out, so a fetch prompted by the notice has
    // something to find.
    service.database()
        .prepare("INSERT INTO tb_events (account, game, session_id, command) VALUES (?, ?, ?, ?)")
        .with(account, game, sessionID, static_cast<std::int64_t>(event))
        .run();
    post(service, account, game);
}

std::optional<SysDictionary> ArenetTurnEvents::take(ArenetService& service, std::int64_t account,
                                                    const std::string& game) {
    ArenetDatabase& database = service.database();
    auto oldest = database.prepare(
        "SELECT id, session_id, command FROM tb_events WHERE account = ? AND game = ? ORDER BY id LIMIT 1");
    oldest.with(account, game);
    if (!oldest.step())
        return std::nullopt;
    std::int64_t id = oldest.integer(0);
    SysDictionary event{{"match-id", oldest.text(1)}, {"command", oldest.integer(2)}};
    // The delete must come before announce, which would otherwise count this same event and send a
    // notice for an empty queue.
    database.prepare("DELETE FROM tb_events WHERE id = ?").with(id).run();
    // The library fetches one event for each notice: more waiting means another notice.
    announce(service, account, game);
    return event;
}

void ArenetTurnEvents::announce(ArenetService& service, std::int64_t account, const std::string& game) {
    // One row is enough to know: five waiting events still give one notice.
    auto waiting = service.database().prepare("SELECT 1 FROM tb_events WHERE account = ? AND game = ? LIMIT 1");
    waiting.with(account, game);
    if (waiting.step())
        post(service, account, game);
}

void ArenetTurnEvents::announceAll(ArenetService& service, std::int64_t account) {
    // Three events spread over two games give two notices.
    auto games = service.database().prepare("SELECT DISTINCT game FROM tb_events WHERE account = ?");
    games.with(account);
    while (games.step())
        post(service, account, games.text(0));
}

} // namespace ludora::arenet
