// Conversions per second over every frame of a day, ours and libavutil's side by side in one run:
// frame to text, and text back to frame (each side reading its own texts). Run by hand:
//   build/benchmarks/timecode_benchmark [repeats]
// The target is at least half of libavutil's rate in each direction.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C"
{
#include <libavutil/log.h>
#include <libavutil/timecode.h>
}

#include "vyxcore/timecode/Timecode.h"

using VyxCore::Timecode;

namespace
{

using Clock = std::chrono::steady_clock;

// Texts are made and read in chunks, so that a day of texts never has to be held at once.
constexpr int Chunk = 1 << 16;

// Times are summed over the chunks of one run; errors counts the frames that did not come back as
// themselves.
struct Figures
{
    double toText = 0; // seconds
    double toFrame = 0;
    long long errors = 0;
};

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Makes a chunk of texts, then reads the same chunk back, with the clock read only between the two
// passes so that its cost is spread over thousands of conversions. The strings are allocated once,
// before the first clock reading.
Figures RunOurs(int rate, bool drop, long long frames)
{
    Figures figures;
    std::vector<QString> texts(Chunk);
    for (long long first = 0; first < frames; first += Chunk)
    {
        // The last chunk is usually short: 2,160,000 frames fill 32 chunks of 65,536 and leave
        // 62,848 for the 33rd.
        const int count = static_cast<int>(std::min<long long>(Chunk, frames - first));
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < count; ++i)
        {
            texts[i] = Timecode::FrameToTime(first + i, rate, drop, false, 0, 0, 0, 0, true);
        }
        const Clock::time_point made = Clock::now();
        long long errors = 0;
        for (int i = 0; i < count; ++i)
        {
            // The comparison adds 0 or 1, and an unreadable text counts as an error too, since its
            // -1 never equals a frame number here. Using the result also keeps the optimiser from
            // dropping the conversion. The zero offsets and the compatibility flag must match
            // those of the writing pass, or frames would not return to themselves.
            errors += Timecode::TimeToFrame(texts[i], rate, drop, 0, 0, 0, 0, true, false) != first + i;
        }
        const Clock::time_point read = Clock::now();
        figures.toText += Seconds(start, made);
        figures.toFrame += Seconds(made, read);
        figures.errors += errors;
    }
    return figures;
}

Figures RunLibav(AVRational rate, bool drop, long long frames)
{
    Figures figures;
    AVTimecode tc;
    const int flags = AV_TIMECODE_FLAG_24HOURSMAX | (drop ? AV_TIMECODE_FLAG_DROPFRAME : 0);
    // When libavutil refuses the rate and flags, all frames count as errors, which makes main
    // return 1; the times stay zero.
    if (av_timecode_init(&tc, rate, flags, 0, nullptr) != 0)
    {
        figures.errors = frames;
        return figures;
    }
    // One flat buffer with a fixed slot of AV_TIMECODE_STR_SIZE bytes for each text; text i starts
    // at i times that size.
    std::vector<char> texts(static_cast<size_t>(Chunk) * AV_TIMECODE_STR_SIZE);
    for (long long first = 0; first < frames; first += Chunk)
    {
        const int count = static_cast<int>(std::min<long long>(Chunk, frames - first));
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < count; ++i)
        {
            // The library takes the frame number as an int, which is wide enough because a day at
            // these rates has fewer than three million frames.
            av_timecode_make_string(&tc, &texts[static_cast<size_t>(i) * AV_TIMECODE_STR_SIZE],
                                    static_cast<int>(first + i));
        }
        const Clock::time_point made = Clock::now();
        long long errors = 0;
        for (int i = 0; i < count; ++i)
        {
            AVTimecode read;
            // The || stops at a failed parse, so read.start is compared only after it has been
            // filled in. No drop-frame flag is passed, because the parser takes it from the
            // separator before the frames.
            errors += av_timecode_init_from_string(
                          &read, rate, &texts[static_cast<size_t>(i) * AV_TIMECODE_STR_SIZE], nullptr) != 0 ||
                      read.start != first + i;
        }
        const Clock::time_point read = Clock::now();
        figures.toText += Seconds(start, made);
        figures.toFrame += Seconds(made, read);
        figures.errors += errors;
    }
    return figures;
}

// Turns seconds into rates and judges the ratio. For 2,160,000 frames, 0.5 s against 0.3 s gives
// 4,320,000 and 7,200,000 per second, a ratio of 0.60 and "ok".
void Report(const char* name, const char* direction, long long conversions, double ours, double libav)
{
    const double oursRate = conversions / ours;
    const double libavRate = conversions / libav;
    std::printf("%-12s %-14s %14.0f %14.0f %9.2f %s\n", name, direction, oursRate, libavRate,
                oursRate / libavRate, oursRate >= 0.5 * libavRate ? "ok" : "BELOW TARGET");
}

} // namespace

int main(int argc, char** argv)
{
    // Keeps library messages from being printed inside the timed loops.
    av_log_set_level(AV_LOG_QUIET);
    // atoi gives 0 for a text that is no number, which is raised to 1: at least one run is needed
    // to fill in the best times.
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    // rate (in 1/1000 fps) and reference must name the same frame rate, as both sides convert the
    // same frame numbers.
    struct Day
    {
        const char* name;
        int rate;
        AVRational reference;
        bool drop;
    } days[] = {
        {"29.97 DF", 29970, {30000, 1001}, true},
        {"25 fps", 25000, {25, 1}, false},
    };

    std::printf("Every frame of a day, best of %d runs; conversions per second\n", repeats);
    std::printf("%-12s %-14s %14s %14s %9s\n", "day", "direction", "ours", "libavutil", "ratio");
    int failures = 0;
    for (const Day& day : days)
    {
        const long long frames = Timecode::FrameMax(day.rate, day.drop);
        Figures ours;
        Figures libav;
        for (int run = 0; run < repeats; ++run)
        {
            // interleaved, so that both sides see the same machine load
            const Figures o = RunOurs(day.rate, day.drop, frames);
            const Figures l = RunLibav(day.reference, day.drop, frames);
            // The best time is kept for each direction on its own, so the two may come from
            // different runs. The first run is always taken, since no time could beat the initial
            // zero.
            if (run == 0 || o.toText < ours.toText)
            {
                ours.toText = o.toText;
            }
            if (run == 0 || o.toFrame < ours.toFrame)
            {
                ours.toFrame = o.toFrame;
            }
            if (run == 0 || l.toText < libav.toText)
            {
                libav.toText = l.toText;
            }
            if (run == 0 || l.toFrame < libav.toFrame)
            {
                libav.toFrame = l.toFrame;
            }
            // Errors are added up over all runs, unlike the times, so a frame that fails in each
            // of three runs counts three times.
            ours.errors += o.errors;
            libav.errors += l.errors;
        }
        Report(day.name, "frame to text", frames, ours.toText, libav.toText);
        Report(day.name, "text to frame", frames, ours.toFrame, libav.toFrame);
        if (ours.errors != 0 || libav.errors != 0)
        {
            std::printf("%-12s round-trip errors: ours %lld, libavutil %lld\n", day.name, ours.errors,
                        libav.errors);
            ++failures;
        }
        // More than twice the time is the same limit as less than half the rate in Report. A day
        // adds at most one here, even when both directions miss it.
        failures += ours.toText > 2 * libav.toText || ours.toFrame > 2 * libav.toFrame;
    }
    return failures == 0 ? 0 : 1;
}
