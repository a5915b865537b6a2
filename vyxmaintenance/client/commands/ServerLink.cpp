#include "vyxmaintenance/client/commands/ServerLink.h"

namespace vyxmaintenance
{

namespace
{
ServerLink With(ServerLink link, ServerLink::State state)
{
    link.state = state;
    link.Wait() = ServerLink().Wait();
    return link;
}

// A doubt that begins with a request unanswered.
ServerLink Doubted(const ServerLink& link)
{
    ServerLink doubted = With(link, ServerLink::State::InDoubt);
    doubted.unansweredMeanwhile = true;
    return doubted;
}
} // namespace

ServerLink ServerLink::Next(Event event) const
{
    typedef ServerLink::State S;
    switch (event)
    {
    case Event::Selected:
        return ServerLink();
    case Event::Reselected:
    {
        ServerLink reselected;
        reselected.known = true;
        reselected.answeredBefore = true;
        reselected.labelled = labelled;
        return reselected;
    }
    case Event::Labelled:
    {
        ServerLink labelledLink = *this;
        labelledLink.labelled = true;
        return labelledLink;
    }
    case Event::NameAnswered:
    case Event::OtherNameAnswered:
    {
        if (IsChecking())
        {
            // The workspace decides whose the address is.
            return *this;
        }
        if (event == Event::OtherNameAnswered && known)
        {
            // Another machine: at the address in use, the workspace decides whose answer it is;
            // where the server moved to, the server is looked for elsewhere.
            return With(*this, IsMoved() ? S::AnotherMachine : S::Checking);
        }
        ServerLink named = With(*this, S::Answering);
        named.known = true;
        named.named = true;
        return named;
    }
    case Event::NameUnanswered:
        switch (state)
        {
        case S::Connecting:
        {
            // Its first name is asked again as in any doubt; what it answered since it was
            // selected counts. The lists shown came from whoever answered then: a name that
            // comes later must be the one its record announces.
            ServerLink doubted = With(*this, S::InDoubt);
            doubted.known = known || labelled;
            doubted.answeredMeanwhile = answeredMeanwhile;
            return doubted;
        }
        case S::Answering:
            return With(*this, S::InDoubt);
        case S::NameLate:
            if (!askedAgain)
            {
                // The late name, ended, counts as a first ask: the one asked now is its retry, and
                // what ends from then on tells whether the server is there. Its results are still
                // shown as they come, under the status line's word.
                ServerLink retried = With(*this, S::NameLate);
                retried.known = known || labelled;
                retried.askedAgain = true;
                return retried;
            }
            if (answeredMeanwhile || unansweredMeanwhile)
            {
                return With(*this, answeredMeanwhile ? S::NameUnreadable : S::Silent);
            }
            {
                ServerLink waiting = *this;
                waiting.lostAgain = true;
                return waiting;
            }
        case S::InDoubt:
            if (!askedAgain)
            {
                // The retry after the interval decides.
                return *this;
            }
            // Two attempts over a poll interval: silent, unless it answered everything else. The
            // polls of the interval may still be on their way (a doubt that began with its name
            // alone): the first of them to end decides, or the next interval.
            if (answeredMeanwhile || unansweredMeanwhile)
            {
                return With(*this, answeredMeanwhile ? S::NameUnreadable : S::Silent);
            }
            {
                ServerLink waiting = *this;
                waiting.lostAgain = true;
                return waiting;
            }
        case S::Checking:
            return With(*this, S::CheckingSilent);
        case S::Moved:
        case S::MovedLate:
        case S::MovedSilent:
        case S::AnotherMachine:
            // Only a server known by its name is asked just for it where it moved.
            return known ? With(*this, S::MovedSilent) : *this;
        default:
            return *this;
        }
    case Event::SourcesUnanswered:
    case Event::RequestUnanswered:
        switch (state)
        {
        case S::CheckingSilent:
            // As a silent server's: the poll of its sources lets it go.
            return event == Event::SourcesUnanswered ? With(*this, S::Dropped) : *this;
        case S::Connecting:
            // Nothing says yet that a server answers there at all.
            return event == Event::SourcesUnanswered ? With(*this, S::Dropped) : *this;
        case S::InDoubt:
        {
            // Nor before its first name has come.
            if (event == Event::SourcesUnanswered && !named)
            {
                return With(*this, S::Dropped);
            }
            if (lostAgain)
            {
                return With(*this, S::Silent);
            }
            ServerLink unanswered = *this;
            unanswered.unansweredMeanwhile = true;
            return unanswered;
        }
        case S::NameLate:
            if (!named && event == Event::SourcesUnanswered)
            {
                // Not named yet: as while connecting.
                return With(*this, S::Dropped);
            }
            if (askedAgain)
            {
                if (lostAgain)
                {
                    return With(*this, S::Silent);
                }
                ServerLink unanswered = *this;
                unanswered.unansweredMeanwhile = true;
                return unanswered;
            }
            return named ? Doubted(*this) : *this;
        case S::Answering:
        case S::NameUnreadable:
            return Doubted(*this);
        case S::Silent:
            // The poll of its sources lets a silent server go.
            return event == Event::SourcesUnanswered ? With(*this, S::Dropped) : *this;
        case S::Moved:
        case S::MovedLate:
        case S::MovedSilent:
        case S::AnotherMachine:
            return event == Event::SourcesUnanswered ? With(*this, S::MovedSilent) : *this;
        default:
            return *this;
        }
    case Event::SourcesRefused:
        if (IsMoved())
        {
            return With(*this, S::MovedSilent);
        }
        // A server that cannot list its sources is of no use here; the one being asked who it
        // is, or asked again, has not said it is the one that refused, unless it has never said
        // who it is.
        return IsChecking() || (state == S::InDoubt && named) ? *this : With(*this, S::Dropped);
    case Event::RequestAnswered:
    case Event::RequestRefused:
    case Event::SourcesListed:
        if ((state == S::InDoubt || state == S::NameLate) && lostAgain)
        {
            return With(*this, S::NameUnreadable);
        }
        if (state == S::InDoubt || state == S::Silent)
        {
            // A failure it answered with is an answer too. A silent server that answers is in
            // doubt again: its name decides, asked at once and after the interval.
            ServerLink answered = With(*this, S::InDoubt);
            answered.askedAgain = state == S::InDoubt && askedAgain;
            answered.answeredMeanwhile = true;
            return answered;
        }
        if (state == S::Connecting || state == S::NameLate)
        {
            ServerLink answered = *this;
            answered.answeredMeanwhile = true;
            return answered;
        }
        if (event == Event::SourcesListed && IsMoved() && !known)
        {
            // Where a server not known by its name yet moved, its lists are its answer.
            ServerLink listed = With(*this, S::Connecting);
            listed.named = false;
            listed.answeredMeanwhile = true;
            return listed;
        }
        return *this;
    case Event::RetryDue:
        switch (state)
        {
        case S::InDoubt:
        {
            if (askedAgain)
            {
                // A second interval without its name: a name that hangs bounds the doubt too.
                return With(*this, answeredMeanwhile ? S::NameUnreadable : S::Silent);
            }
            // Only what ends after the retry is asked tells whether the server is there now.
            ServerLink retried = *this;
            retried.askedAgain = true;
            retried.answeredMeanwhile = false;
            retried.unansweredMeanwhile = false;
            return retried;
        }
        case S::Moved:
            return With(*this, S::MovedLate);
        case S::NameLate:
            // A second interval without its name, as at the end of a doubt.
            return With(*this, answeredMeanwhile ? S::NameUnreadable : S::Silent);
        default:
            return *this;
        }
    case Event::NameOverdue:
        switch (state)
        {
        case S::Connecting:
        case S::Answering:
            // Its name is late for this link: the query under way is still awaited.
            return With(*this, S::NameLate);
        default:
            return *this;
        }
    case Event::Moved:
        return state == S::Dropped ? *this : With(*this, S::Moved);
    case Event::OtherRecordAtAddress:
        return IsChecking() || state == S::Dropped ? *this : With(*this, S::Checking);
    case Event::UnusableAddress:
        return state == S::Dropped ? *this : With(*this, S::MovedSilent);
    case Event::AnswerTaken:
        if (IsChecking())
        {
            ServerLink taken = With(*this, S::Answering);
            taken.known = true;
            taken.named = true;
            return taken;
        }
        return *this;
    }
    return *this;
}

} // namespace vyxmaintenance
