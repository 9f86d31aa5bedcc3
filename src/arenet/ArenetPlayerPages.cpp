// The pages about other players: reporting one, and finding friends among the contacts.

#include "ArenetPageCall.h"
#include "ArenetService.h"

namespace ludora::arenet {

namespace {

using Html = ArenetPageText;
namespace H = ArenetPageHtml;

// Compared with std::string::size, so it counts bytes, not letters: 1000 bytes pass and 1001 are
// turned back, and a letter outside ASCII in UTF-8 uses up two or more.
constexpr std::size_t longestComment = 1000;

// One choice of the form: `value` is what the browser posts and what the reports table stores,
// `text` only picks the wording shown. Renaming a value would part new reports from the rows
// already stored.
struct Reason {
    const char* value;
    Html text;
};

constexpr Reason reasons[] = {
    {"cheating", Html::ReportReasonCheating},
    {"name", Html::ReportReasonName},
    {"messages", Html::ReportReasonMessages},
    {"other", Html::ReportReasonOther},
};

// The empty value of the form's first option is not in the table, so a form sent without a choice
// fails here like an unknown value.
bool isReason(const std::string& value) {
    for (const Reason& reason : reasons)
        if (value == reason.value)
            return true;
    return false;
}

// What the player typed together with what was wrong with it, so that the form can be drawn again
// without losing input. A default one gives the blank form of the first visit.
struct ReportForm {
    std::string reason, comment;
    std::optional<Html> reasonError, commentError;
};

ArenetPageReply reportForm(const ArenetAccount& reported, const ReportForm& form) {
    std::string select = "<label for=\"reason\">" + H::text(Html::ReportReasonLabel) +
                         "</label><select id=\"reason\" " + "name=\"reason\"" +
                         (form.reasonError ? " class=\"bad\"" : "") + "><option value=\"\"></option>";
    // The option that equals the posted reason is marked again; on a first visit none is, and the
    // browser shows the empty option.
    for (const Reason& reason : reasons)
        select += std::string("<option value=\"") + reason.value + "\"" +
                  (form.reason == reason.value ? " selected" : "") + ">" + H::text(reason.text) + "</option>";
    select += "</select>";
    if (form.reasonError)
        select += "<span class=\"error\">" + H::text(*form.reasonError) + "</span>";
    // The comment goes back inside the textarea, so it must be escaped: a typed "</textarea>"
    // would otherwise end the field early.
    std::string comment = "<label for=\"comment\">" + H::text(Html::ReportCommentLabel) +
                          "</label><textarea id=\"comment\" name=\"comment\"" +
                          (form.commentError ? " class=\"bad\"" : "") + ">" + H::escape(form.comment) + "</textarea>";
    if (form.commentError)
        comment += "<span class=\"error\">" + H::text(*form.commentError) + "</span>";
    // The reported player's identifier travels in a hidden field, because the post reads it from
    // the form and not from the query.
    std::string body =
        H::paragraph(Html::ReportIntro) + H::paragraphOf(H::escape(reported.alias), "problem") +
        H::form(H::hidden("reported-player-id", reported.playerID) + select + comment + H::button(Html::ReportButton));
    return {200, H::document(Html::ReportTitle, body)};
}

} // namespace

ArenetPageReply ArenetReportPage(ArenetPageCall& call) {
    std::string reportedID = call.isPost() ? call.posted("reported-player-id") : call.queried("reported-player-id");
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    // Looked up on the post as well as on the first visit, under the lock that is then held
    // through the insert. A player's own identifier gets the same page as an unknown one.
    auto reported = ArenetAccounts::byPlayerID(database, reportedID);
    if (!reported || reported->id == call.account->id) {
        // The identifier is shown as it came, escaped, so the player can tell what went wrong.
        std::string body = H::paragraph(Html::ErrorUnknownPlayer, "problem") + H::paragraphOf(H::escape(reportedID));
        return {200, H::document(Html::ReportTitle, body)};
    }
    if (!call.isPost())
        return reportForm(*reported, {});
    // Sets only the two texts; both errors start empty and are filled by the checks below. Both
    // checks run before the form is drawn, so a player with two mistakes sees both at once.
    ReportForm form{call.posted("reason"), call.posted("comment")};
    if (!isReason(form.reason))
        form.reasonError = Html::ErrorReason;
    if (form.comment.size() > longestComment)
        form.commentError = Html::ErrorCommentTooLong;
    if (form.reasonError || form.commentError)
        return reportForm(*reported, form);
    database.prepare("INSERT INTO reports (reporter, reported, reason, comment, created) VALUES (?, ?, ?, ?, ?)")
        .with(call.account->id, reported->id, form.reason, form.comment, call.now)
        .run();
    return {200, H::commandPage(Html::Done, {ArenetPageCommand("ludora").status(0)})};
}

ArenetPageReply ArenetImportFriendsPage(ArenetPageCall& call) {
    // The device may forbid adding friends; then the page offers no upload, only a way out.
    bool restricted = call.field("x-ld-restrict-friend-add") == "true";
    if (call.isPost()) {
        // The restriction counts for the post too: with the field set to "true", a posted choice
        // of "yes" is still answered with sendContacts "no". Anything but exactly "yes" also means
        // no.
        bool agreed = !restricted && call.posted("choice") == "yes";
        return {200, H::commandPage(Html::Done, {ArenetPageCommand("ludora").status(0).value("sendContacts",
                                                                                             agreed ? "yes" : "no")})};
    }
    std::string body;
    if (restricted) {
        body = H::paragraph(Html::ImportRestricted, "problem") + H::form(H::button(Html::OKButton, "choice", "no"));
    } else {
        // Both buttons send the same field, `choice`, so the post needs to read only that one.
        body = H::paragraph(Html::ImportIntro) + H::paragraph(Html::ImportPrivacy, "note") +
               H::form(H::button(Html::ImportYesButton, "choice", "yes") +
                       H::button(Html::ImportNoButton, "choice", "no", "quiet"));
    }
    return {200, H::document(Html::ImportTitle, body)};
}

} // namespace ludora::arenet
