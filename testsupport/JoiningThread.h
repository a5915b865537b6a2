#pragma once

// A thread of a test that is joined however the test leaves the scope: a failed ASSERT returns
// at once, and a std::thread still joinable then ends the whole program (std::terminate) before
// the failure is reported.

#include <functional>
#include <thread>
#include <utility>

namespace VyxTest
{

class JoiningThread
{
public:
    // `unblock`, when given, is called before a join that the scope's end makes: it ends what the
    // thread may still wait for there (a held transfer, a stalled call, an accept).
    template <typename Body>
    explicit JoiningThread(Body&& body, std::function<void()> unblock = {})
        : mUnblock(std::move(unblock)), mThread(std::forward<Body>(body))
    {
    }

    ~JoiningThread()
    {
        if (mThread.joinable())
        {
            if (mUnblock)
            {
                mUnblock();
            }
            mThread.join();
        }
    }

    JoiningThread(const JoiningThread&) = delete;
    JoiningThread& operator=(const JoiningThread&) = delete;

    void join() { mThread.join(); }
    std::thread::native_handle_type native_handle() { return mThread.native_handle(); }

private:
    std::function<void()> mUnblock;
    std::thread mThread;
};

} // namespace VyxTest
