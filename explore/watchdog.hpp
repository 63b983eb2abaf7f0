// Watches the searches going on side by side and calls for help when one of
// them has stopped moving: a game that loops without asking or writing
// anything, which cannot be stopped from inside.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "lookahead/room_search.hpp"

class Watchdog {
  public:
    // Told which search stopped moving; must not return.
    using Stuck = std::function<void(const SearchPulse&)>;

    // No watching when the limit is 0.
    Watchdog(const std::deque<SearchPulse>& pulses, double limit_seconds, Stuck stuck);
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog();

  private:
    void watch();

    const std::deque<SearchPulse>& pulses_;
    std::chrono::duration<double> limit_;
    Stuck stuck_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};
