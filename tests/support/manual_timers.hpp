#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

#include "ui/widgets/one_shot_timer.hpp"

namespace zensomat::test {

// Takes over the one-shot timers while it lives: timers wait until the test advances a
// virtual clock, and a timer whose context object is gone does nothing — as with Qt's.
class ManualTimers {
public:
    ManualTimers() {
        set_one_shot_scheduler([this](int ms, QObject* context, std::function<void()> action) {
            pending_.push_back({now_ + ms, sequence_++, QPointer<QObject>(context), std::move(action)});
        });
    }
    ~ManualTimers() { set_one_shot_scheduler({}); }
    ManualTimers(const ManualTimers&) = delete;
    ManualTimers& operator=(const ManualTimers&) = delete;

    // Runs the earliest pending timer and moves the clock to its time; false when none.
    bool run_next() {
        if (pending_.empty()) {
            return false;
        }
        std::size_t earliest = 0;
        for (std::size_t i = 1; i < pending_.size(); ++i) {
            const auto& a = pending_[i];
            const auto& b = pending_[earliest];
            if (a.due < b.due || (a.due == b.due && a.sequence < b.sequence)) {
                earliest = i;
            }
        }
        Timer timer = std::move(pending_[earliest]);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(earliest));
        now_ = timer.due;
        if (timer.context) {
            timer.action();
        }
        return true;
    }

    // Runs every timer due up to now + ms, in order.
    void advance(int ms) {
        const long long until = now_ + ms;
        while (!pending_.empty() && next_due() <= until) {
            run_next();
        }
        now_ = until;
    }

    long long now() const { return now_; }
    std::size_t pending() const { return pending_.size(); }
    // When the earliest pending timer comes due (call only with timers pending).
    long long next_due() const {
        long long due = pending_.front().due;
        for (const auto& timer : pending_) {
            due = std::min(due, timer.due);
        }
        return due;
    }

private:
    struct Timer {
        long long due;
        long long sequence;
        QPointer<QObject> context;
        std::function<void()> action;
    };

    std::vector<Timer> pending_;
    long long now_ = 0;
    long long sequence_ = 0;
};

}  // namespace zensomat::test
