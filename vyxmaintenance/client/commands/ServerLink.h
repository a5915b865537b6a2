#pragma once

#include <tuple>

namespace vyxmaintenance
{

// What is known of the selected server at the address in use: one value, changed only by
// `Next`, so that the controller, which owns it, and the workspace, which maps it to the pages,
// the refusals and the status line, never disagree.
struct ServerLink
{
    enum class State
    {
        // It has not answered with its name yet. A server that answered here before must answer
        // with that name, which is shown; else the answer to its first name query, asked with its
        // first lists, names it, and the lists wait for it. A first name that goes unanswered
        // begins a doubt, in which a server whose record announces a name must answer with that
        // one; a first name that is late for the link is waited for.
        Connecting,
        // It answered with its name: it is polled, and its results are taken once a name asked
        // after them has answered.
        Answering,
        // A request got no answer: its name is asked again at once and after one poll interval,
        // and the outcome of that retry decides, however long it takes within its bound. Its
        // pages stay usable, a request of the user waits for the answer, and nothing it answers
        // is taken until it has said who it is (before its polls have started, its lists are
        // taken, as while connecting).
        InDoubt,
        // It was asked again after the interval and still did not answer: asked every
        // interval; the pages take no requests. Any answer of it starts a doubt again.
        Silent,
        // Asked again, its name went unanswered while other requests were answered: it stays
        // usable, its results are taken, a request of the user is refused, and its name is asked
        // every interval.
        NameUnreadable,
        // The name query under way has taken longer than the link's pace explains: the status
        // line says its name is awaited, a request of the user waits for it, and its results
        // are shown as they come. The query's outcome decides: its loss (the client ends it at
        // its bound) has the name asked again at once, and that retry decides as in a doubt.
        NameLate,
        // Another record names the address: who answers there is asked, and nothing of the
        // address is polled, taken or sent in the user's name until the answer is taken.
        Checking,
        // ... and the server there did not answer; it is asked every interval, and its sources
        // every poll interval of the sources, which let it go once they get no answer.
        CheckingSilent,
        // Its record moved it: it is asked at the new address. One that has answered before
        // is asked only for its name there until it answers with it.
        Moved,
        // ... and it has not answered there within a poll interval: every address its record
        // names is asked.
        MovedLate,
        // ... and a request there failed: the same.
        MovedSilent,
        // ... and another machine answers there: the same.
        AnotherMachine,
        // It could not list its log sources, or was silent when they were polled: the workspace
        // lets it go.
        Dropped
    };

    enum class Event
    {
        // The user selected a server: a fresh link.
        Selected,
        // The user selected a server that answered here before: it must answer with its name.
        Reselected,
        // The selected server's record announces a name: an answer after its first is its only
        // with that name.
        Labelled,
        // Its information answered with one of the server's names.
        NameAnswered,
        // Its information answered with another name.
        OtherNameAnswered,
        // Its information got no answer.
        NameUnanswered,
        // The poll or list of its log sources got no answer.
        SourcesUnanswered,
        // The server answered the list of its log sources with a failure.
        SourcesRefused,
        // Another request got no answer.
        RequestUnanswered,
        // Another request was answered with a failure: the server is there.
        RequestRefused,
        // A request other than its information was answered.
        RequestAnswered,
        // Its log sources were listed.
        SourcesListed,
        // The poll interval since the last wait began has passed. The controller does not pass it
        // on while the retry it would decide, or the late name, is under way.
        RetryDue,
        // The name query under way has taken longer than the link's pace explains.
        NameOverdue,
        // Its record names another address, which the connection now uses.
        Moved,
        // Another record names the address in use.
        OtherRecordAtAddress,
        // The workspace took the answer at the checked address: the server's or a new one's.
        AnswerTaken,
        // The address its record names cannot be used: it is looked for at the others.
        UnusableAddress
    };

    State state = State::Connecting;
    // It is known by a name: its record's, the one it answered with before, or the one it
    // answered with since it was selected. Another name is another machine, and a moved one
    // must answer with it.
    bool known = false;
    // It answered with its name since it was selected.
    bool named = false;
    // Its record announces a name (Labelled).
    bool labelled = false;
    // It answered with its name when it was selected before (Reselected): that name is shown.
    bool answeredBefore = false;
    // In doubt, or while its name is late: the retry is due (after the interval, or at once when
    // a late name was lost); its own outcome decides.
    bool askedAgain = false;
    // In doubt, or while its name is late: another request was answered meanwhile (before it
    // is named, since it was selected); once the retry is due, only an answer that came after
    // it was asked counts (the controller passes on no other).
    bool answeredMeanwhile = false;
    // In doubt: another request went unanswered meanwhile, or the doubt began with one.
    bool unansweredMeanwhile = false;
    // In doubt: the retry after the interval went unanswered too, before any other request told
    // whether the server is there; the next one that does decides.
    bool lostAgain = false;

    ServerLink Next(Event event) const;

    // Every field but the state is in one of these two lists, which equality compares and a
    // change of state keeps (who it is) or resets (the wait it was in).
    auto Identity() { return std::tie(known, named, labelled, answeredBefore); }
    auto Identity() const { return std::tie(known, named, labelled, answeredBefore); }
    auto Wait() { return std::tie(askedAgain, answeredMeanwhile, unansweredMeanwhile, lostAgain); }
    auto Wait() const { return std::tie(askedAgain, answeredMeanwhile, unansweredMeanwhile, lostAgain); }

    bool operator==(const ServerLink& other) const
    {
        return state == other.state && Identity() == other.Identity() && Wait() == other.Wait();
    }
    bool operator!=(const ServerLink& other) const { return !(*this == other); }

    // Another record's server is being asked at the address in use.
    bool IsChecking() const { return state == State::Checking || state == State::CheckingSilent; }
    bool IsMoved() const
    {
        return state == State::Moved || state == State::MovedLate || state == State::MovedSilent ||
               state == State::AnotherMachine;
    }
    // A moved server known by its name that has not answered with it where it is asked now.
    bool IsMoveUnconfirmed() const { return known && IsMoved(); }
    // The name shown is one the server answered with, in this selection or when it was selected
    // before: a press is for it, and its lists may show before its name has answered again. Its
    // host or its record's label, shown in its place, vouch for nothing.
    bool NameVouched() const { return named || answeredBefore; }
    // The first name asked since it was selected is under way: the machine that answers it
    // answered the lists asked with it.
    bool FirstNameUnderWay() const
    {
        return !named && (state == State::Connecting || (state == State::NameLate && !askedAgain));
    }
    // Its lists wait for its name: while its first name is under way, and, for a server that has
    // never answered with its name, until it does or is found not to answer with it at all.
    bool ListsAwaitItsName() const
    {
        return FirstNameUnderWay() ||
               (!named && !answeredBefore && (state == State::NameLate || state == State::InDoubt));
    }
    // What becomes of a result of the address other than its name: `polled` by the pollers, which
    // poll the address once its name has started them (`pollsStarted`). Held results wait for a
    // name asked after them.
    enum class Result
    {
        Dropped,
        Held,
        Shown
    };
    Result ResultOf(bool polled, bool pollsStarted) const
    {
        if (ListsAwaitItsName() ||
            (polled && (state == State::Answering || state == State::InDoubt || state == State::NameLate)))
        {
            return Result::Held;
        }
        // Before its name has started its polls, a doubt takes its lists as they come.
        const bool shown =
            state == State::Answering || state == State::NameUnreadable || state == State::NameLate ||
            (state == State::InDoubt && !pollsStarted) ||
            ((state == State::Moved || state == State::MovedLate || state == State::MovedSilent) && !known);
        return shown ? Result::Shown : Result::Dropped;
    }
    // Held results are shown just short of a poll interval after they were asked, whether their
    // name has come or not: a slow name of a server known by its own is no other machine.
    bool ShowsHeldWhenDue() const
    {
        return NameVouched() &&
               (state == State::Connecting || state == State::Answering || state == State::NameLate);
    }
    // Its name is asked on a timer of the poll interval, one query at a time: in a doubt, while
    // it is late, or while it could not be read.
    bool IsRetriedEachInterval() const
    {
        return state == State::InDoubt || state == State::NameUnreadable || state == State::NameLate;
    }
    // A retry of its name is due or under way, whose outcome decides.
    bool AwaitsRetry() const { return (state == State::InDoubt || state == State::NameLate) && askedAgain; }
    // Whether the pages take requests.
    bool PagesUsable() const { return !IsChecking() && state != State::Silent; }
    // A request of the user waits for the server's name, which ends the doubt or the wait.
    bool DefersRequests() const { return state == State::InDoubt || state == State::NameLate; }
    // A request of the user is not sent, for what the status line says.
    bool RefusesRequests() const
    {
        return IsChecking() || state == State::Silent || state == State::NameUnreadable ||
               IsMoveUnconfirmed();
    }
    // The status line says that the client waits for its name.
    bool WaitsForName() const { return state == State::NameLate || (state == State::InDoubt && askedAgain); }
    // The status line says it does not answer where it is asked, for as long as that lasts: the
    // rows of its page have told the failures of its transfers.
    bool IsDeclaredLost() const
    {
        return state == State::Silent || state == State::MovedLate || state == State::MovedSilent ||
               state == State::AnotherMachine;
    }
    // Whether the server answers at the address as far as is known.
    bool IsSettled() const
    {
        return state == State::Connecting || state == State::Answering || state == State::NameUnreadable ||
               state == State::NameLate;
    }
};

} // namespace vyxmaintenance
