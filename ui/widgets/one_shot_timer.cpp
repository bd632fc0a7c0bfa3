#include "ui/widgets/one_shot_timer.hpp"

#include <QTimer>

namespace zensomat {

namespace {
OneShotScheduler& scheduler_override() {
    static OneShotScheduler scheduler;
    return scheduler;
}
}  // namespace

void schedule_once(int ms, QObject* context, std::function<void()> action) {
    if (const auto& scheduler = scheduler_override()) {
        scheduler(ms, context, std::move(action));
        return;
    }
    QTimer::singleShot(ms, context, std::move(action));
}

void set_one_shot_scheduler(OneShotScheduler scheduler) {
    scheduler_override() = std::move(scheduler);
}

}  // namespace zensomat
