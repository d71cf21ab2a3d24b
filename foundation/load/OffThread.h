#pragma once
// A question to the outside (a desktop tool, a printing device) that may
// never be answered, asked in a thread of its own with a limit: the caller
// waits at most the limit, and on the window's thread the window keeps
// painting and running its timers meanwhile (what the user types or clicks
// waits for the command). The question runs on after an unanswered wait
// and its answer is dropped, so Work must hold nothing of the caller's.

#include <functional>
#include <memory>
#include <optional>

// True when Work finished within WaitMs.
bool runWithin(std::function<void()> work, int waitMs);

// Work's answer, or nothing when it did not come within WaitMs.
template <typename T> std::optional<T> answerWithin(std::function<T()> work, int waitMs) {
    auto answer = std::make_shared<std::optional<T>>();
    if (!runWithin([answer, work = std::move(work)] { *answer = work(); }, waitMs))
        return std::nullopt;
    return *answer;
}
