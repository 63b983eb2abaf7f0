/*
 * Samples the beat count of each search from one background thread and calls stuck_ for a search
 * whose count stands still longer than the limit. The constructor starts that thread only for a
 * positive limit. The destructor sets done_ under the mutex, wakes the thread and joins it.
 */
#include "explore/watchdog.hpp"

#include <algorithm>
#include <vector>

Watchdog::Watchdog(const std::deque<SearchPulse>& pulses, double limit_seconds, Stuck stuck)
    : pulses_(pulses), limit_(limit_seconds), stuck_(std::move(stuck)) {
    if (limit_seconds > 0) {
        thread_ = std::thread([this] { watch(); });
    }
}

Watchdog::~Watchdog() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void Watchdog::watch() {
    using Clock = std::chrono::steady_clock;
    const auto period =
        std::min<std::chrono::duration<double>>(limit_ / 4, std::chrono::milliseconds(100));
    // Sized once here, so the deque must not grow or shrink while the thread runs.
    std::vector<unsigned long long> beats(pulses_.size(), 0);
    std::vector<Clock::time_point> since(pulses_.size(), Clock::now());
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, period, [this] { return done_; })) {
        const auto now = Clock::now();
        for (std::size_t i = 0; i < pulses_.size(); ++i) {
            const SearchPulse& pulse = pulses_[i];
            const unsigned long long seen = pulse.beats.load(std::memory_order_acquire);
            // A search that is not running restarts its clock too, so idle time never counts
            // against its next run.
            if (seen != beats[i] || !pulse.searching.load(std::memory_order_acquire)) {
                beats[i] = seen;
                since[i] = now;
            } else if (now - since[i] > limit_) {
                stuck_(pulse);
            }
        }
    }
}
