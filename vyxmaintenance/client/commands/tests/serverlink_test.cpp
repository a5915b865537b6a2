#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vyxmaintenance/client/commands/ServerLink.h"

namespace
{
using vyxmaintenance::ServerLink;
typedef ServerLink::State S;
typedef ServerLink::Event E;

ServerLink At(S state, bool known = true, bool askedAgain = false, bool answeredMeanwhile = false)
{
    ServerLink link;
    link.state = state;
    link.known = known;
    link.named = known;
    link.askedAgain = askedAgain;
    link.answeredMeanwhile = answeredMeanwhile;
    return link;
}

// Known by its record's name, or the one it answered with before, but not named since it was
// selected.
ServerLink Unnamed(ServerLink link)
{
    link.named = false;
    return link;
}

// Its record announces a name.
ServerLink Labelled(ServerLink link)
{
    link.labelled = true;
    return link;
}

// Selected again after it answered with its name: shown by that name.
ServerLink AnsweredBefore(ServerLink link)
{
    link.answeredBefore = true;
    return link;
}

// In doubt, with a request unanswered meanwhile.
ServerLink Unanswered(ServerLink link)
{
    link.unansweredMeanwhile = true;
    return link;
}

// In doubt, its retry lost too, before anything else told.
ServerLink LostAgain(ServerLink link)
{
    link.lostAgain = true;
    return link;
}

std::string Show(const ServerLink& link)
{
    static const char* const names[] = {
        "Connecting",     "Answering", "InDoubt",   "Silent",      "NameUnreadable", "NameLate", "Checking",
        "CheckingSilent", "Moved",     "MovedLate", "MovedSilent", "AnotherMachine", "Dropped"};
    return std::string(names[static_cast<int>(link.state)]) + (link.known ? " known" : "") +
           (link.named ? " named" : "") + (link.labelled ? " labelled" : "") +
           (link.answeredBefore ? " answered before" : "") +
           (link.askedAgain ? " asked again" : "") + (link.answeredMeanwhile ? " answered meanwhile" : "") +
           (link.unansweredMeanwhile ? " unanswered meanwhile" : "") + (link.lostAgain ? " lost again" : "");
}

struct Step
{
    const char* what;
    ServerLink from;
    E event;
    ServerLink to;
};

// Every wait of the life cycle, and the evidence each needs before it costs the user anything.
TEST(ServerLinkTest, EachEventMovesTheLinkAsTheTableSays)
{
    const std::vector<Step> steps = {
        // A fresh server: its first answer names it, whatever the name.
        {"first answer", At(S::Connecting, false), E::NameAnswered, At(S::Answering)},
        {"first answer, another name", At(S::Connecting, false), E::OtherNameAnswered, At(S::Answering)},
        // Its first name is asked again as in a doubt, also when it comes late.
        {"fresh and its name lost", At(S::Connecting, false), E::NameUnanswered, At(S::InDoubt, false)},
        {"fresh, its lists answered", At(S::Connecting, false), E::SourcesListed,
         At(S::Connecting, false, false, true)},
        {"fresh, answered, its name lost", At(S::Connecting, false, false, true), E::NameUnanswered,
         At(S::InDoubt, false, false, true)},
        // Its first name late for the link: the query under way is awaited, and its loss makes
        // the next ask the retry.
        {"fresh and its name late", At(S::Connecting, false), E::NameOverdue, At(S::NameLate, false)},
        {"fresh, late, its name", At(S::NameLate, false), E::OtherNameAnswered, At(S::Answering)},
        {"fresh, late, a request lost", At(S::NameLate, false), E::RequestUnanswered, At(S::NameLate, false)},
        {"fresh, late, no sources", At(S::NameLate, false), E::SourcesUnanswered, At(S::Dropped, false)},
        {"fresh, late, its name lost", At(S::NameLate, false), E::NameUnanswered,
         At(S::NameLate, false, true)},
        {"fresh, in doubt, no sources", At(S::InDoubt, false, true, true), E::SourcesUnanswered,
         At(S::Dropped, false)},
        {"fresh, in doubt, sources refused", At(S::InDoubt, false), E::SourcesRefused, At(S::Dropped, false)},
        {"fresh, in doubt, its name", At(S::InDoubt, false, true), E::OtherNameAnswered, At(S::Answering)},
        {"fresh, in doubt, the interval, lists answered", At(S::InDoubt, false, true, true), E::RetryDue,
         At(S::NameUnreadable, false)},
        {"fresh, in doubt, the interval", At(S::InDoubt, false, true), E::RetryDue, At(S::Silent, false)},
        {"fresh and no sources", At(S::Connecting, false), E::SourcesUnanswered, At(S::Dropped, false)},
        {"fresh and a request lost", At(S::Connecting, false), E::RequestUnanswered,
         At(S::Connecting, false)},
        // One lost answer is no proof.
        {"a poll lost", At(S::Answering), E::RequestUnanswered, Unanswered(At(S::InDoubt))},
        {"its sources poll lost", At(S::Answering), E::SourcesUnanswered, Unanswered(At(S::InDoubt))},
        {"its name lost", At(S::Answering), E::NameUnanswered, At(S::InDoubt)},
        {"answered with a failure", At(S::Answering), E::RequestRefused, At(S::Answering)},
        {"in doubt, the name asked at once lost", At(S::InDoubt), E::NameUnanswered, At(S::InDoubt)},
        {"in doubt, more lost", At(S::InDoubt), E::SourcesUnanswered, Unanswered(At(S::InDoubt))},
        {"in doubt, sources refused", At(S::InDoubt), E::SourcesRefused, At(S::InDoubt)},
        {"in doubt, its name", At(S::InDoubt, true, true), E::NameAnswered, At(S::Answering)},
        {"in doubt, the interval", At(S::InDoubt), E::RetryDue, At(S::InDoubt, true, true)},
        // Only what is answered after the retry was asked counts.
        {"in doubt, answered, the interval", At(S::InDoubt, true, false, true), E::RetryDue,
         At(S::InDoubt, true, true)},
        {"unanswered in doubt, the interval", Unanswered(At(S::InDoubt, true, false, true)), E::RetryDue,
         At(S::InDoubt, true, true)},
        {"in doubt, a second interval", At(S::InDoubt, true, true), E::RetryDue, At(S::Silent)},
        {"in doubt, a second interval, polls answered", At(S::InDoubt, true, true, true), E::RetryDue,
         At(S::NameUnreadable)},
        {"in doubt, a poll answered", At(S::InDoubt), E::RequestAnswered, At(S::InDoubt, true, false, true)},
        {"in doubt, a request refused", At(S::InDoubt), E::RequestRefused, At(S::InDoubt, true, false, true)},
        {"asked again, a poll answered", At(S::InDoubt, true, true), E::RequestAnswered,
         At(S::InDoubt, true, true, true)},
        {"in doubt, sources listed", At(S::InDoubt), E::SourcesListed, At(S::InDoubt, true, false, true)},
        // Two attempts over an interval, and a request lost since the retry was asked.
        {"asked again, a loss since, lost again", Unanswered(At(S::InDoubt, true, true)), E::NameUnanswered,
         At(S::Silent)},
        // Nothing else ended since the retry was asked: the polls of the interval may still be
        // on their way, and the first of them to end decides, or the next interval.
        {"asked again, lost again", At(S::InDoubt, true, true), E::NameUnanswered,
         LostAgain(At(S::InDoubt, true, true))},
        {"lost again, a poll answered", LostAgain(At(S::InDoubt, true, true)), E::RequestAnswered,
         At(S::NameUnreadable)},
        {"lost again, sources listed", LostAgain(At(S::InDoubt, true, true)), E::SourcesListed,
         At(S::NameUnreadable)},
        {"lost again, a poll lost", LostAgain(At(S::InDoubt, true, true)), E::RequestUnanswered,
         At(S::Silent)},
        {"lost again, the interval", LostAgain(At(S::InDoubt, true, true)), E::RetryDue, At(S::Silent)},
        {"asked again, only its name lost", At(S::InDoubt, true, true, true), E::NameUnanswered,
         At(S::NameUnreadable)},
        {"in doubt, another name", At(S::InDoubt, true, true), E::OtherNameAnswered, At(S::Checking)},
        {"silent, its name", At(S::Silent), E::NameAnswered, At(S::Answering)},
        {"silent, the interval", At(S::Silent), E::RetryDue, At(S::Silent)},
        {"silent, lost again", At(S::Silent), E::NameUnanswered, At(S::Silent)},
        {"silent, its sources poll lost", At(S::Silent), E::SourcesUnanswered, At(S::Dropped)},
        // A silent server that answers anything is in doubt again: its name decides.
        {"silent, a poll answered", At(S::Silent), E::RequestAnswered, At(S::InDoubt, true, false, true)},
        {"silent, a request refused", At(S::Silent), E::RequestRefused, At(S::InDoubt, true, false, true)},
        {"silent, sources listed", At(S::Silent), E::SourcesListed, At(S::InDoubt, true, false, true)},
        {"silent, another name", At(S::Silent), E::OtherNameAnswered, At(S::Checking)},
        {"name unreadable, its name", At(S::NameUnreadable), E::NameAnswered, At(S::Answering)},
        {"name unreadable, lost again", At(S::NameUnreadable), E::NameUnanswered, At(S::NameUnreadable)},
        {"name unreadable, a poll lost", At(S::NameUnreadable), E::RequestUnanswered,
         Unanswered(At(S::InDoubt))},
        {"name unreadable, another name", At(S::NameUnreadable), E::OtherNameAnswered, At(S::Checking)},
        // A name that has not come within an interval: the page goes on, the next interval decides.
        {"its name late", At(S::Answering), E::NameOverdue, At(S::NameLate)},
        {"late, its name", At(S::NameLate), E::NameAnswered, At(S::Answering)},
        {"late, another name", At(S::NameLate), E::OtherNameAnswered, At(S::Checking)},
        // Its late name lost: asked again at once, and that retry decides as in a doubt, while the
        // results go on showing.
        {"late, its name lost", At(S::NameLate, true, false, true), E::NameUnanswered,
         At(S::NameLate, true, true)},
        {"late, retried, a poll answered", At(S::NameLate, true, true), E::RequestAnswered,
         At(S::NameLate, true, true, true)},
        {"late, retried, lost, polls answered", At(S::NameLate, true, true, true), E::NameUnanswered,
         At(S::NameUnreadable)},
        {"late, retried, a poll lost", At(S::NameLate, true, true), E::RequestUnanswered,
         Unanswered(At(S::NameLate, true, true))},
        {"late, retried, lost after a loss", Unanswered(At(S::NameLate, true, true)), E::NameUnanswered,
         At(S::Silent)},
        {"late, retried, lost alone", At(S::NameLate, true, true), E::NameUnanswered,
         LostAgain(At(S::NameLate, true, true))},
        {"late, lost again, a poll answered", LostAgain(At(S::NameLate, true, true)), E::SourcesListed,
         At(S::NameUnreadable)},
        {"late, lost again, a poll lost", LostAgain(At(S::NameLate, true, true)), E::RequestUnanswered,
         At(S::Silent)},
        {"late, retried, its name", At(S::NameLate, true, true), E::NameAnswered, At(S::Answering)},
        {"late, a poll answered", At(S::NameLate), E::RequestAnswered, At(S::NameLate, true, false, true)},
        {"late, a poll lost", At(S::NameLate, true, false, true), E::RequestUnanswered,
         Unanswered(At(S::InDoubt))},
        {"late, the interval, polls answered", At(S::NameLate, true, false, true), E::RetryDue,
         At(S::NameUnreadable)},
        {"late, the interval, nothing answered", At(S::NameLate), E::RetryDue, At(S::Silent)},
        {"late, sources refused", At(S::NameLate), E::SourcesRefused, At(S::Dropped)},
        {"in doubt, a name late", At(S::InDoubt), E::NameOverdue, At(S::InDoubt)},
        {"name unreadable, a name late", At(S::NameUnreadable), E::NameOverdue, At(S::NameUnreadable)},
        // Who answers at the address.
        {"another name at the address", At(S::Answering), E::OtherNameAnswered, At(S::Checking)},
        {"another record at the address", At(S::Answering), E::OtherRecordAtAddress, At(S::Checking)},
        {"checked, no answer", At(S::Checking), E::NameUnanswered, At(S::CheckingSilent)},
        {"checked, an answer waits for the workspace", At(S::Checking), E::NameAnswered, At(S::Checking)},
        {"checked, the answer taken", At(S::CheckingSilent, false), E::AnswerTaken, At(S::Answering)},
        {"checked, sources refused", At(S::Checking), E::SourcesRefused, At(S::Checking)},
        {"checked, its sources lost", At(S::Checking), E::SourcesUnanswered, At(S::Checking)},
        {"checked silent, its sources lost", At(S::CheckingSilent), E::SourcesUnanswered, At(S::Dropped)},
        {"another record while checked", At(S::Checking), E::OtherRecordAtAddress, At(S::Checking)},
        // Moved.
        {"moved", At(S::Answering), E::Moved, At(S::Moved)},
        {"moved while checked", At(S::CheckingSilent), E::Moved, At(S::Moved)},
        {"moved, its name", At(S::Moved), E::NameAnswered, At(S::Answering)},
        {"moved, another machine", At(S::Moved), E::OtherNameAnswered, At(S::AnotherMachine)},
        {"moved unknown, any name", At(S::Moved, false), E::OtherNameAnswered, At(S::Answering)},
        {"moved, late", At(S::Moved), E::RetryDue, At(S::MovedLate)},
        // Where it moved, only its sources going unanswered, or its name, calls it silent.
        {"moved, a request lost", At(S::Moved), E::RequestUnanswered, At(S::Moved)},
        {"moved late, a request lost", At(S::MovedLate), E::RequestUnanswered, At(S::MovedLate)},
        {"moved, its sources lost", At(S::Moved), E::SourcesUnanswered, At(S::MovedSilent)},
        {"moved, its name lost", At(S::MovedLate), E::NameUnanswered, At(S::MovedSilent)},
        {"moved unknown, its name lost", At(S::Moved, false), E::NameUnanswered, At(S::Moved, false)},
        {"moved unknown, its sources lost", At(S::Moved, false), E::SourcesUnanswered,
         At(S::MovedSilent, false)},
        {"moved unknown, sources listed", At(S::MovedLate, false), E::SourcesListed,
         At(S::Connecting, false, false, true)},
        {"moved, sources refused", At(S::AnotherMachine), E::SourcesRefused, At(S::MovedSilent)},
        {"another machine, its name", At(S::AnotherMachine), E::NameAnswered, At(S::Answering)},
        {"unusable address", At(S::Answering), E::UnusableAddress, At(S::MovedSilent)},
        // Gone.
        {"sources refused", At(S::Answering), E::SourcesRefused, At(S::Dropped)},
        {"name unreadable, sources refused", At(S::NameUnreadable), E::SourcesRefused, At(S::Dropped)},
        {"dropped stays", At(S::Dropped), E::Moved, At(S::Dropped)},
        {"a new selection", At(S::Silent, true, true, true), E::Selected, At(S::Connecting, false)},
        // A server that answered here before must answer with its name again.
        {"selected again", At(S::Silent, false, true, true), E::Reselected,
         AnsweredBefore(Unnamed(At(S::Connecting)))},
        {"selected again, its name", Unnamed(At(S::Connecting)), E::NameAnswered, At(S::Answering)},
        {"selected again, another name", Unnamed(At(S::Connecting)), E::OtherNameAnswered,
         Unnamed(At(S::Checking))},
        {"selected again, its name late", Unnamed(At(S::Connecting)), E::NameOverdue,
         Unnamed(At(S::NameLate))},
        {"selected again, late, another name", Unnamed(At(S::NameLate)), E::OtherNameAnswered,
         Unnamed(At(S::Checking))},
        {"selected again, in doubt, another name", Unnamed(At(S::InDoubt, true, true)), E::OtherNameAnswered,
         Unnamed(At(S::Checking))},
        // A record that announces a name: the answer to the first name query names the server;
        // once that is lost, or ends late, only the record's name is its own.
        {"labelled", At(S::Connecting, false), E::Labelled, Labelled(At(S::Connecting, false))},
        {"labelled, the first answer", Labelled(At(S::Connecting, false)), E::OtherNameAnswered,
         Labelled(At(S::Answering))},
        {"labelled, selected again", Labelled(At(S::Silent)), E::Reselected,
         AnsweredBefore(Labelled(Unnamed(At(S::Connecting))))},
        {"labelled, its first name lost", Labelled(At(S::Connecting, false)), E::NameUnanswered,
         Labelled(Unnamed(At(S::InDoubt)))},
        {"labelled, in doubt, another name", Labelled(Unnamed(At(S::InDoubt, true, true))),
         E::OtherNameAnswered, Labelled(Unnamed(At(S::Checking)))},
        {"labelled, late, the first answer", Labelled(At(S::NameLate, false)), E::OtherNameAnswered,
         Labelled(At(S::Answering))},
        {"labelled, late and lost", Labelled(At(S::NameLate, false)), E::NameUnanswered,
         Labelled(Unnamed(At(S::NameLate, true, true)))},
        // Its sources unanswered before it has answered with its name: nothing says a server is
        // there.
        {"selected again, in doubt, no sources", Unnamed(At(S::InDoubt)), E::SourcesUnanswered,
         Unnamed(At(S::Dropped))},
        {"selected again, in doubt, sources refused", Unnamed(At(S::InDoubt)), E::SourcesRefused,
         Unnamed(At(S::Dropped))},
    };
    for (const Step& step : steps)
    {
        EXPECT_EQ(Show(step.to), Show(step.from.Next(step.event))) << step.what;
    }
}

// What the pages make of each state.
TEST(ServerLinkTest, OnlyEvidenceGreysThePagesOrHoldsTheResults)
{
    typedef ServerLink::Result R;
    struct Case
    {
        ServerLink link;
        bool usable;
        // What becomes of a list the user's selection asked, once the polls have started.
        R list;
        bool settled;
        // What becomes of a request of the user: held for the doubt's end, refused, or neither.
        bool defers;
        bool refuses;
        // The status line says the client waits for its name.
        bool waits;
    };
    const std::vector<Case> cases = {
        {At(S::Connecting, false), true, R::Held, true, false, false, false},
        {At(S::Answering), true, R::Shown, true, false, false, false},
        {At(S::InDoubt), true, R::Dropped, false, true, false, false},
        {At(S::InDoubt, true, true), true, R::Dropped, false, true, false, true},
        {At(S::Silent), false, R::Dropped, false, false, true, false},
        {At(S::NameUnreadable), true, R::Shown, true, false, true, false},
        {At(S::NameLate), true, R::Shown, true, true, false, true},
        // Its first name late: its lists still wait for it. Once it was lost, those of a server
        // known by its name show as they come; those of one that has never answered with it
        // wait for a name.
        {At(S::NameLate, false), true, R::Held, true, true, false, true},
        {AnsweredBefore(Unnamed(At(S::NameLate, true, true))), true, R::Shown, true, true, false, true},
        {At(S::NameLate, false, true), true, R::Held, true, true, false, true},
        {At(S::Checking), false, R::Dropped, false, false, true, false},
        {At(S::CheckingSilent), false, R::Dropped, false, false, true, false},
        {At(S::Moved), true, R::Dropped, false, false, true, false},
        {At(S::Moved, false), true, R::Shown, false, false, false, false},
        {At(S::AnotherMachine), true, R::Dropped, false, false, true, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.usable, c.link.PagesUsable()) << Show(c.link);
        EXPECT_EQ(c.list, c.link.ResultOf(false, true)) << Show(c.link);
        EXPECT_EQ(c.settled, c.link.IsSettled()) << Show(c.link);
        EXPECT_EQ(c.defers, c.link.DefersRequests()) << Show(c.link);
        EXPECT_EQ(c.refuses, c.link.RefusesRequests()) << Show(c.link);
        EXPECT_EQ(c.waits, c.link.WaitsForName()) << Show(c.link);
    }
    // Polls wait for a name asked after them; before the polls, a doubt shows the lists of a
    // server known by its name.
    EXPECT_EQ(R::Held, At(S::Answering).ResultOf(true, true));
    EXPECT_EQ(R::Held, At(S::InDoubt).ResultOf(true, true));
    EXPECT_EQ(R::Shown, AnsweredBefore(Unnamed(At(S::InDoubt))).ResultOf(false, false));
    EXPECT_EQ(R::Held, At(S::InDoubt, false).ResultOf(false, false));
}

// A name vouches for a press, and lets the lists show before the server answers it again, only
// where the server answered with it: in this selection or when it was selected before. Its
// record's label, or its host, shown in its place, does not.
TEST(ServerLinkTest, OnlyANameTheServerAnsweredWithVouches)
{
    const ServerLink fresh = ServerLink().Next(E::Selected);
    const ServerLink labelled = fresh.Next(E::Labelled);
    const ServerLink again = At(S::Silent).Next(E::Reselected);
    for (const ServerLink& link : {fresh, labelled, labelled.Next(E::NameOverdue)})
    {
        EXPECT_FALSE(link.NameVouched()) << Show(link);
        EXPECT_FALSE(link.ShowsHeldWhenDue()) << Show(link);
        EXPECT_TRUE(link.ListsAwaitItsName()) << Show(link);
    }
    for (const ServerLink& link : {again, again.Next(E::Labelled).Next(E::NameOverdue),
                                   labelled.Next(E::OtherNameAnswered), again.Next(E::NameAnswered)})
    {
        EXPECT_TRUE(link.NameVouched()) << Show(link);
        EXPECT_TRUE(link.ShowsHeldWhenDue()) << Show(link);
    }
    // Its first name lost: the lists still wait for a name, until it cannot be read at all.
    const ServerLink lost = labelled.Next(E::NameUnanswered);
    EXPECT_FALSE(lost.NameVouched());
    EXPECT_EQ(ServerLink::Result::Held, lost.ResultOf(false, false));
    const ServerLink unread = lost.Next(E::RetryDue).Next(E::RequestAnswered).Next(E::RetryDue);
    EXPECT_EQ(S::NameUnreadable, unread.state) << Show(unread);
    EXPECT_FALSE(unread.ListsAwaitItsName());
    EXPECT_EQ(ServerLink::Result::Shown, unread.ResultOf(false, false));
    // A server known by its name shows them as they come from the loss on.
    EXPECT_EQ(ServerLink::Result::Shown, again.Next(E::NameUnanswered).ResultOf(false, false));
}

} // namespace
