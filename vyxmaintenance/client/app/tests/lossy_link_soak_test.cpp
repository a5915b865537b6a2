// A healthy server behind a link that loses one connection in twenty (VYX_SOAK_DROP_ONE_IN=N: one in
// N), at the program's own poll intervals, for as long as VYX_SOAK_SECONDS says, while the user
// works with it: the server is never dropped, its pages are never greyed (nor is it called silent)
// for longer than one poll interval, and no request of the user is refused but as the status line
// says (its name lost over and over). Prints what it observed either way.
//
//   VYX_SOAK_SECONDS=600 ctest --test-dir build -R '^maintenanceapp_lossy_link_soak$' -V
//
// Without VYX_SOAK_SECONDS the case does not run: it skips, and the test passes.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QTimer>

#include "vyxmaintenance/client/app/tests/ServerListTestSupport.h"

using namespace ServerListTest;

namespace
{

const int kLossyDropOneIn = 20;

// One connection in this many is lost.
int LossyDropOneIn()
{
    const int oneIn = qEnvironmentVariableIntValue("VYX_SOAK_DROP_ONE_IN");
    return oneIn > 0 ? oneIn : kLossyDropOneIn;
}
const unsigned kLossySeed = 20;
// The user's pace, and how often the widgets are looked at.
const int kLossyRequestEveryMs = 3000;
const int kLossyObserveEveryMs = 50;
// What the log shows before and after an event that is reported.
const qint64 kLossyContextBeforeMs = 8000;
const qint64 kLossyContextAfterMs = 2000;
// What the measure of a greyed stretch may exceed the poll interval by: the observation's ticks
// and the round trip of the answer that ends it.
const qint64 kLossyGreyToleranceMs = 500;

enum class UserRequest
{
    DeleteAll,
    Delete,
    SaveAs,
    Download
};

// The text of the request's button.
const char* UserRequestName(UserRequest request)
{
    switch (request)
    {
    case UserRequest::DeleteAll:
        return "Delete all";
    case UserRequest::Delete:
        return "Delete";
    case UserRequest::SaveAs:
        return "Save as";
    case UserRequest::Download:
        return "Download";
    }
    return "";
}

ListedServer::Operation UserOperation(UserRequest request)
{
    switch (request)
    {
    case UserRequest::DeleteAll:
        return ListedServer::Operation::LogDeleteAllCollections;
    case UserRequest::Delete:
        return ListedServer::Operation::LogDeleteCollection;
    case UserRequest::SaveAs:
        return ListedServer::Operation::LogCreateAndFetchCollection;
    case UserRequest::Download:
        return ListedServer::Operation::LogFetchCollection;
    }
    return ListedServer::Operation::LogStatus;
}

// Something seen, at milliseconds since the soak began.
struct LossyEvent
{
    qint64 ms = 0;
    std::string what;
};

struct GreyStretch
{
    qint64 startMs = 0;
    qint64 endMs = 0;
    std::string why;
};

struct UserFigures
{
    int made = 0;
    int sent = 0;
    int userDropped = 0;
    int sentAgain = 0;
    int refused = 0;
    // Neither sent nor refused within the bound.
    int lost = 0;
    // The button was greyed, or nothing was listed to act on: no request could be made.
    int greyed = 0;
    int nothingListed = 0;
};

class LossyLink : public ServerListAndWorkspace
{
protected:
    qint64 Now() const { return mSoak.elapsed(); }

    // Looks at the widgets, the boxes and the log; at every tick of the observation timer and
    // of the test's own waits.
    void Observe()
    {
        if (mObserving)
        {
            return;
        }
        mObserving = true;
        const qint64 now = Now();
        // The collections come back, as if others made them: there is always something to delete
        // or download once it is listed.
        if (two.Collections().size() < 2)
        {
            two.SetCollections({"a.zip", "b.zip"});
        }
        TakeServerRequests(now);
        TakeLogLines(now);
        TakeBoxes(now);
        if (mConnected && SelectedUrl() != QString::fromStdString(two.Url()))
        {
            Dropped(now, "the selection left srv-two: " + SelectedUrl().toStdString());
        }
        if (mConnected)
        {
            ObserveGrey(now);
        }
        mLastLabel = InfoLabel();
        mObserving = false;
    }

    void ObserveGrey(qint64 now)
    {
        std::string why;
        if (!workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled())
        {
            why += "collections page greyed; ";
        }
        if (!workspace->findChild<vyxmaintenance::CreateLogWidget*>()->isEnabled())
        {
            why += "create page greyed; ";
        }
        if (InfoLabel().contains("does not answer"))
        {
            why += "\"" + InfoLabel().toStdString() + "\"";
        }
        if (!why.empty() && !mGreyed)
        {
            mGreyed = true;
            mGreyStretches.push_back({now, now, why});
        }
        else if (!why.empty())
        {
            mGreyStretches.back().endMs = now;
            if (mGreyStretches.back().why.find(why) == std::string::npos)
            {
                mGreyStretches.back().why += " then " + why;
            }
        }
        else if (mGreyed)
        {
            mGreyed = false;
            mGreyStretches.back().endMs = now;
        }
    }

    void Dropped(qint64 now, const std::string& what)
    {
        mDrops.push_back({now, what});
        if (mConnected && mGreyed)
        {
            mGreyStretches.back().endMs = now;
        }
        mGreyed = false;
        mConnected = false;
    }

    // What the server got since the last look, among the log lines; read only when it got more.
    void TakeServerRequests(qint64 now)
    {
        if (!two.WaitForRequests(mRequestsTaken + 1, std::chrono::milliseconds(0)))
        {
            return;
        }
        const std::vector<ListedServer::Request> requests = two.Requests();
        for (std::size_t i = mRequestsTaken; i < requests.size(); ++i)
        {
            mLines.push_back({now, std::string("server got ") +
                                       ListedServer::OperationName(requests[i].operation) +
                                       (requests[i].droppedAtRandom ? ", dropped it" : "")});
            if (requests[i].droppedAtRandom)
            {
                mRandomDrops.push_back({now, i - mRequestsBefore + 1, requests[i].operation});
            }
        }
        mRequestsTaken = requests.size();
    }

    void TakeLogLines(qint64 now)
    {
        const std::vector<VyxTest::LogRecord> records = log.Records();
        for (std::size_t i = mLinesTaken; i < records.size(); ++i)
        {
            const VyxTest::LogRecord& record = records[i];
            // One line each: a fault's text comes with its own line breaks.
            std::string message = record.message;
            std::replace(message.begin(), message.end(), '\n', ' ');
            mLines.push_back(
                {now, "L" + std::to_string(record.level) + " " + record.component + ": " + message});
            if (record.message.find(" not sent.") != std::string::npos ||
                record.message.find("nothing is started") != std::string::npos)
            {
                (StatusLineSaysWhy() ? mToldRefusals : mRefusals).push_back({now, "log: " + record.message});
            }
        }
        mLinesTaken = records.size();
    }

    void TakeBoxes(qint64 now)
    {
        // Blocking boxes are answered by the recorder, the others closed here once seen.
        for (std::size_t i = mBoxesTaken; i < boxes.Boxes().size(); ++i)
        {
            TakeBox(now, boxes.Boxes()[i].title, boxes.Boxes()[i].text);
        }
        mBoxesTaken = boxes.Boxes().size();
        for (QWidget* widget : QApplication::topLevelWidgets())
        {
            auto* box = qobject_cast<VyxGui::Messagebox*>(widget);
            if (box && box->isVisible())
            {
                TakeBox(now, box->windowTitle(), box->text());
                box->close();
            }
        }
    }

    void TakeBox(qint64 now, const QString& title, const QString& text)
    {
        const std::string what = "box \"" + title.toStdString() + "\": " + text.toStdString();
        if (title == "Connection Error" && text.startsWith("Could not"))
        {
            Dropped(now, what);
        }
        else if (title == "Connection Error")
        {
            (StatusLineSaysWhy() ? mToldRefusalBoxes : mRefusalBoxes).push_back({now, what});
        }
        else
        {
            mOtherBoxes.push_back({now, what});
        }
    }

    // The status line names srv-two with a word on its state, now or at the last look: a request
    // refused then is refused as the status line says, for a name lost over and over (at a loss
    // of one in N, the name asked for it and asked again twice) or a server silent for an interval.
    bool StatusLineSaysWhy() const
    {
        const QString plain = "Current server: srv-two (" + Address(two) + ")";
        return InfoLabel() != plain || mLastLabel != plain;
    }

    // Waits, observing, until the condition holds or the time is up.
    bool ObserveUntil(const std::function<bool()>& condition, int timeoutMs)
    {
        return QTest::qWaitFor(
            [&]
            {
                Observe();
                return condition();
            },
            timeoutMs);
    }

    QPushButton* Button(QWidget* page, const QString& text) const
    {
        for (QPushButton* button : page->findChildren<QPushButton*>())
        {
            if (button->text() == text)
            {
                return button;
            }
        }
        return nullptr;
    }

    // Presses the request's button as the user would; counts it as sent once the server got
    // it, as refused once the workspace said why it sent nothing.
    void Make(UserRequest request)
    {
        UserFigures& figures = mUser[request];
        auto* list = workspace->findChild<vyxmaintenance::ListLogWidget*>();
        auto* create = workspace->findChild<vyxmaintenance::CreateLogWidget*>();
        QWidget* page = request == UserRequest::SaveAs ? static_cast<QWidget*>(create) : list;
        if (!page->isEnabled())
        {
            ++figures.greyed;
            return;
        }
        // The user waits until there is something to act on: the list after "Delete all" comes
        // with the next poll.
        const auto listed = [&]
        { return request == UserRequest::SaveAs ? !ShownSources().empty() : Collections() > 0; };
        ObserveUntil([&] { return listed() || !page->isEnabled(); },
                     2 * vyxmaintenance::CommandPollWorker::PollIntervalMs);
        if (!page->isEnabled())
        {
            ++figures.greyed;
            return;
        }
        if (request == UserRequest::Delete || request == UserRequest::Download)
        {
            // The table selects several rows: a click on a selected one would unselect it.
            list->findChild<QTableWidget*>()->clearSelection();
            list->findChild<QTableWidget*>()->selectRow(0);
        }
        QPushButton* button = Button(page, UserRequestName(request));
        if (!button || !button->isEnabled() || !listed())
        {
            ++figures.nothingListed;
            return;
        }
        const ListedServer::Operation operation = UserOperation(request);
        const int before = CountListedRequests(two, operation);
        const auto refusals = [this]
        { return mRefusals.size() + mRefusalBoxes.size() + mToldRefusals.size() + mToldRefusalBoxes.size(); };
        const std::size_t refusedBefore = refusals();
        const std::size_t dropsBefore = mDrops.size();
        ++figures.made;
        QElapsedTimer pressed;
        pressed.start();
        button->click();
        const qint64 pressMs = pressed.elapsed();
        mLongestPressMs = std::max(mLongestPressMs, pressMs);
        if (pressMs > 1000)
        {
            mLongPresses.push_back({Now(), std::string(UserRequestName(request)) + " returned after " +
                                               std::to_string(pressMs) + " ms"});
        }
        const bool decided = ObserveUntil(
            [&]
            {
                return CountListedRequests(two, operation) > before || refusals() > refusedBefore ||
                       mDrops.size() > dropsBefore;
            },
            3 * vyxmaintenance::CommandPollWorker::PollIntervalMs);
        if (CountListedRequests(two, operation) > before)
        {
            ++figures.sent;
        }
        else if (refusals() > refusedBefore)
        {
            ++figures.refused;
        }
        else if (!decided)
        {
            ++figures.lost;
            mLost.push_back({Now(), std::string(UserRequestName(request)) + " neither sent nor refused"});
        }
    }

    // The user selects srv-two again after it was dropped; false when it did not come back.
    bool Reconnect()
    {
        ClickRow(recordTwo);
        const QString named = "Current server: srv-two (" + Address(two) + ")";
        const bool back = ObserveUntil(
            [&]
            {
                return SelectedUrl() == QString::fromStdString(two.Url()) && InfoLabel() == named &&
                       workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled();
            },
            6 * vyxmaintenance::CommandPollWorker::PollIntervalMs);
        mConnected = back;
        ++mReconnects;
        return back;
    }

    // The log lines around the time span, for the report.
    std::string Context(qint64 fromMs, qint64 toMs) const
    {
        std::ostringstream text;
        for (const LossyEvent& line : mLines)
        {
            if (line.ms >= fromMs - kLossyContextBeforeMs && line.ms <= toMs + kLossyContextAfterMs)
            {
                text << "      " << line.ms << " ms " << line.what << "\n";
            }
        }
        return text.str();
    }

    std::string Events(const char* title, const std::vector<LossyEvent>& events) const
    {
        std::ostringstream text;
        for (const LossyEvent& event : events)
        {
            text << "  " << title << " at " << event.ms << " ms: " << event.what << "\n"
                 << Context(event.ms, event.ms);
        }
        return text.str();
    }

    QElapsedTimer mSoak;
    bool mObserving = false;
    bool mConnected = true;
    bool mGreyed = false;
    std::vector<GreyStretch> mGreyStretches;
    std::vector<LossyEvent> mDrops;
    std::vector<LossyEvent> mRefusals;
    std::vector<LossyEvent> mRefusalBoxes;
    // Refused while the status line said why.
    std::vector<LossyEvent> mToldRefusals;
    std::vector<LossyEvent> mToldRefusalBoxes;
    QString mLastLabel;
    std::vector<LossyEvent> mOtherBoxes;
    std::vector<LossyEvent> mLost;
    std::vector<LossyEvent> mLines;
    std::size_t mLinesTaken = 0;
    std::size_t mRequestsTaken = 0;
    // The server's requests before the soak, and those it dropped during it.
    std::size_t mRequestsBefore = 0;
    struct RandomDrop
    {
        qint64 ms = 0;
        std::size_t number = 0;
        ListedServer::Operation operation = ListedServer::Operation::LogStatus;
    };
    std::vector<RandomDrop> mRandomDrops;
    std::size_t mBoxesTaken = 0;
    std::map<UserRequest, UserFigures> mUser;
    qint64 mLongestPressMs = 0;
    // Presses that waited for the server's answer.
    std::vector<LossyEvent> mLongPresses;
    int mReconnects = 0;
};

} // namespace

TEST_F(LossyLink, AHealthyServerIsNeverDroppedNorGreyedLongerThanAPollIntervalNorRefusesTheUser)
{
    const char* setting = std::getenv("VYX_SOAK_SECONDS");
    if (!setting || !*setting)
    {
        // Left out by design, not for want of anything here: a plain skip.
        GTEST_SKIP() << "the soak runs only for the seconds VYX_SOAK_SECONDS names, e.g. 600";
    }
    bool valid = false;
    const int seconds = QString::fromLocal8Bit(setting).toInt(&valid);
    ASSERT_TRUE(valid && seconds > 0)
        << "VYX_SOAK_SECONDS must be a whole number of seconds above 0, not \"" << setting << "\"";
    const int pollMs = vyxmaintenance::CommandPollWorker::PollIntervalMs;
    const VyxTest::PollIntervals programs{pollMs, vyxmaintenance::CommandPollWorker::LazyPollIntervalMs};

    WriteListedFile(scratch.Path() + "/served.zip", std::string(64 << 10, 'p'));
    ListedServer::Attachment package;
    package.form = ListedServer::Attachment::Form::Dime;
    package.filePath = scratch.Path() + "/served.zip";
    two.SetAttachment(package);
    int transfers = 0;
    AnswerFolderDialogs(
        [&]
        {
            // A folder of its own for every transfer: nothing is there yet.
            const std::string folder = scratch.Path() + "/transfer-" + std::to_string(++transfers);
            EXPECT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
            return folder;
        });
    PressAndConnect(recordTwo, two);
    const int requestsBefore = static_cast<int>(two.Requests().size());
    mRequestsTaken = requestsBefore;
    mRequestsBefore = requestsBefore;
    mLinesTaken = log.Records().size();

    QObject::connect(workspace, &vyxmaintenance::WorkspaceWidget::SignalServerDropped, workspace,
                     [this] { Dropped(Now(), "SignalServerDropped"); });
    QTimer observer;
    QObject::connect(&observer, &QTimer::timeout, [this] { Observe(); });
    mSoak.start();
    observer.start(kLossyObserveEveryMs);
    two.SetRandomDrops(LossyDropOneIn(), kLossySeed);

    // Deletions and downloads long after "Delete all": the list has been polled again by then.
    const UserRequest order[] = {UserRequest::DeleteAll, UserRequest::SaveAs, UserRequest::Delete,
                                 UserRequest::Download};
    int failedReconnects = 0;
    for (int n = 0; Now() < seconds * 1000LL && failedReconnects < 3; ++n)
    {
        const qint64 next = Now() + kLossyRequestEveryMs;
        Observe();
        if (!mConnected)
        {
            failedReconnects = Reconnect() ? 0 : failedReconnects + 1;
            continue;
        }
        Make(order[n % 4]);
        ObserveUntil([&] { return Now() >= next; }, kLossyRequestEveryMs + 1000);
    }
    two.SetRandomDrops(0, 0);
    observer.stop();
    Observe();
    const qint64 ranMs = Now();
    if (mGreyed)
    {
        mGreyStretches.back().why += " (still at the end)";
    }

    // What the server got, by operation.
    std::map<std::string, std::pair<int, int>> byOperation;
    const std::vector<ListedServer::Request> requests = two.Requests();
    int got = 0;
    int droppedAtRandom = 0;
    for (std::size_t i = requestsBefore; i < requests.size(); ++i)
    {
        std::pair<int, int>& counts = byOperation[ListedServer::OperationName(requests[i].operation)];
        ++counts.first;
        counts.second += requests[i].droppedAtRandom;
        ++got;
        droppedAtRandom += requests[i].droppedAtRandom;
    }
    qint64 longestGreyMs = 0;
    const GreyStretch* longest = nullptr;
    std::vector<const GreyStretch*> tooLong;
    for (const GreyStretch& stretch : mGreyStretches)
    {
        const qint64 length = stretch.endMs - stretch.startMs;
        if (length >= longestGreyMs)
        {
            longestGreyMs = length;
            longest = &stretch;
        }
        if (length > pollMs + kLossyGreyToleranceMs)
        {
            tooLong.push_back(&stretch);
        }
    }

    std::ostringstream report;
    report << "Soak of " << ranMs / 1000 << " s: srv-two drops 1 connection in " << LossyDropOneIn()
           << " (seed " << kLossySeed << "), task polls every " << pollMs << " ms, sources every "
           << vyxmaintenance::CommandPollWorker::LazyPollIntervalMs << " ms, a user request every "
           << kLossyRequestEveryMs << " ms\n";
    report << "requests the server got: " << got << ", answered: " << got - droppedAtRandom
           << ", dropped at random: " << droppedAtRandom << "\n";
    for (const auto& operation : byOperation)
    {
        report << "  " << operation.first << ": " << operation.second.first << " got, "
               << operation.second.second << " dropped\n";
    }
    int made = 0;
    int sent = 0;
    int userDropped = 0;
    int sentAgain = 0;
    report << "user requests (made / sent / refused / neither / not possible: greyed, nothing listed):\n";
    for (const auto& request : mUser)
    {
        const UserFigures& f = request.second;
        report << "  " << UserRequestName(request.first) << ": " << f.made << " / " << f.sent << " / "
               << f.refused << " / " << f.lost << " / " << f.greyed << ", " << f.nothingListed << "\n";
        made += f.made;
        sent += f.sent;
        const std::pair<int, int>& got =
            byOperation[ListedServer::OperationName(UserOperation(request.first))];
        sentAgain += got.first - f.sent;
        userDropped += got.second;
    }
    report << "  all: " << made << " made, " << sent << " sent, " << userDropped
           << " of them dropped by the server, " << sentAgain
           << " sent again by the client; longest press until it returned: " << mLongestPressMs << " ms, "
           << mLongPresses.size() << " over 1 s:\n";
    for (const LossyEvent& press : mLongPresses)
    {
        report << "    at " << press.ms << " ms: " << press.what << "\n" << Context(press.ms, press.ms);
    }
    report << "dropped from the workspace: " << mDrops.size() << " signs, " << mReconnects << " reconnects\n";
    report << "greyed or silent: " << mGreyStretches.size() << " stretches, longest " << longestGreyMs
           << " ms";
    if (longest)
    {
        report << " from " << longest->startMs << " ms (" << longest->why << ")";
    }
    report << "\n";
    for (const GreyStretch& stretch : mGreyStretches)
    {
        report << "  " << stretch.startMs << " .. " << stretch.endMs << " ms: " << stretch.why << "\n";
    }
    report << "refusals the status line told: " << mToldRefusals.size() << " logged, "
           << mToldRefusalBoxes.size() << " boxes\n"
           << Events("told refusal box", mToldRefusalBoxes);
    report << "refusals it did not: " << mRefusals.size() << " logged, " << mRefusalBoxes.size()
           << " boxes; other boxes: " << mOtherBoxes.size() << "\n";
    report << Events("other box", mOtherBoxes) << Events("lost", mLost);
    // Where the draws fell, to compare runs; what the user saw of a request of theirs that the
    // server dropped.
    report << "dropped at random (the server's request number since the soak began):\n";
    for (const RandomDrop& drop : mRandomDrops)
    {
        report << "  at " << drop.ms << " ms: #" << drop.number << " "
               << ListedServer::OperationName(drop.operation) << "\n";
        for (const UserRequest request : order)
        {
            if (drop.operation == UserOperation(request))
            {
                report << Context(drop.ms, drop.ms + 4000);
            }
        }
    }
    std::cout << report.str() << std::flush;

    EXPECT_TRUE(mDrops.empty()) << "the healthy server was dropped:\n" << Events("dropped", mDrops);
    std::ostringstream grey;
    for (const GreyStretch* stretch : tooLong)
    {
        grey << "  " << stretch->startMs << " .. " << stretch->endMs << " ms: " << stretch->why << "\n"
             << Context(stretch->startMs, stretch->endMs);
    }
    EXPECT_LE(longestGreyMs, pollMs + kLossyGreyToleranceMs)
        << "greyed or called silent for longer than a poll interval:\n"
        << grey.str();
    EXPECT_TRUE(mRefusals.empty() && mRefusalBoxes.empty())
        << "requests of the user were refused while the status line named the server alone:\n"
        << Events("refused", mRefusals) << Events("refusal box", mRefusalBoxes);
    EXPECT_TRUE(mLost.empty()) << Events("lost", mLost);
    EXPECT_LT(failedReconnects, 3) << "srv-two did not come back after it was dropped";
}
