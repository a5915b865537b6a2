#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "vyxwsdd/vyxwsdd/IWSDDClientObserver.h"

namespace VyxTest
{

// One observer call as the engine made it, texts copied (a null text stays unset).
struct ObservedEvent
{
    std::string kind; // "Start", "Stop", "AutoProbe", "Hello", "Bye", "ProbeMatch", "ResolveMatch"
    std::optional<std::string> endpoint;
    std::list<std::string> types;
    std::optional<std::string> typesText; // ProbeMatch: the Types text of the match
    std::optional<std::string> scopes;
    std::optional<std::string> matchBy;
    std::optional<std::string> xAddrs;
    unsigned metadataVersion = 0;
    std::optional<std::string> messageId; // ProbeMatch: the message's own MessageID
    unsigned long matchCount = 0;         // ProbeMatch: GetCount of the view
    bool getAtPastEndRefused = false;     // ProbeMatch: GetAt(GetCount) answered false
    std::thread::id thread;
    std::chrono::steady_clock::time_point at; // when the engine made the call
};

// Keeps every call; a ProbeMatches message becomes one event per match. Tests wait for events
// with a time limit. An optional hook runs inside the message callbacks (to throw, say).
class RecordingObserver : public VyxWsdd::IWSDDClientObserver
{
public:
    void OnStart() override { Add(Event("Start")); }
    void OnStop() override { Add(Event("Stop")); }
    void OnAutoProbe() override { Add(Event("AutoProbe")); }
    void OnHello(const char* endpoint, const std::list<std::string>& types, const char* scopes,
                 unsigned version, const char* xAddrs) override
    {
        Message("Hello", endpoint, types, scopes, version, xAddrs);
    }
    void OnBye(const char* endpoint, const std::list<std::string>& types, const char* scopes,
               unsigned version, const char* xAddrs) override
    {
        Message("Bye", endpoint, types, scopes, version, xAddrs);
    }
    void OnResolveMatch(const char* endpoint, const std::list<std::string>& types, const char* scopes,
                        unsigned version, const char* xAddrs) override
    {
        Message("ResolveMatch", endpoint, types, scopes, version, xAddrs);
    }
    void OnProbeMatch(const VyxWsdd::IWSDDProbeMatches& matches, const char* messageId) override
    {
        RunHook();
        VyxWsdd::IWSDDProbeMatches::ServiceDesc past;
        const bool refused = !matches.GetAt(matches.GetCount(), past);
        for (unsigned long index = 0; index < matches.GetCount(); ++index)
        {
            VyxWsdd::IWSDDProbeMatches::ServiceDesc desc;
            if (!matches.GetAt(index, desc))
                continue;
            ObservedEvent event = Event("ProbeMatch");
            event.endpoint = Text(desc.mpEndpointAddress);
            event.typesText = Text(desc.mpTypes);
            event.scopes = Text(desc.mpScopes);
            event.matchBy = Text(desc.mpMatchBy);
            event.xAddrs = Text(desc.mpXAddrs);
            event.metadataVersion = desc.mMetadataVersion;
            event.messageId = Text(messageId);
            event.matchCount = matches.GetCount();
            event.getAtPastEndRefused = refused;
            Add(event);
        }
    }

    // Runs at the start of every message callback, on the engine's thread.
    void SetHook(std::function<void()> hook)
    {
        std::lock_guard<std::mutex> lock(mLock);
        mHook = std::move(hook);
    }

    // The events of the given kind (all when empty), once there are at least count of them or
    // the time is up. The default time is reached only by a hang; a test that checks that no
    // more come gives a short one.
    std::vector<ObservedEvent> Wait(std::size_t count, const std::string& kind = std::string(),
                                    std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait_for(lock, timeout, [&] { return Matching(kind).size() >= count; });
        return Matching(kind);
    }

    std::vector<ObservedEvent> Events(const std::string& kind = std::string())
    {
        std::lock_guard<std::mutex> lock(mLock);
        return Matching(kind);
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(mLock);
        mEvents.clear();
    }

private:
    static ObservedEvent Event(const char* kind)
    {
        ObservedEvent event;
        event.kind = kind;
        return event;
    }

    static std::optional<std::string> Text(const char* text)
    {
        return text ? std::optional<std::string>(text) : std::nullopt;
    }

    void Message(const char* kind, const char* endpoint, const std::list<std::string>& types,
                 const char* scopes, unsigned version, const char* xAddrs)
    {
        RunHook();
        ObservedEvent event = Event(kind);
        event.endpoint = Text(endpoint);
        event.types = types;
        event.scopes = Text(scopes);
        event.metadataVersion = version;
        event.xAddrs = Text(xAddrs);
        Add(event);
    }

    // Called without the lock held: the hook may throw or look at the events.
    void RunHook()
    {
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> lock(mLock);
            hook = mHook;
        }
        if (hook)
            hook();
    }

    void Add(ObservedEvent event)
    {
        event.thread = std::this_thread::get_id();
        event.at = std::chrono::steady_clock::now();
        {
            std::lock_guard<std::mutex> lock(mLock);
            mEvents.push_back(std::move(event));
        }
        mChanged.notify_all();
    }

    std::vector<ObservedEvent> Matching(const std::string& kind) const
    {
        std::vector<ObservedEvent> events;
        for (const ObservedEvent& event : mEvents)
            if (kind.empty() || event.kind == kind)
                events.push_back(event);
        return events;
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<ObservedEvent> mEvents;
    std::function<void()> mHook;
};

} // namespace VyxTest
