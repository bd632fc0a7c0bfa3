#pragma once

#include <QObject>

#include <functional>

namespace zensomat {

// Runs `action` once after `ms` milliseconds on the event loop, unless `context` has been
// destroyed by then. The splash fade and the grade animation are timed through here so a
// test can step through them without waiting.
void schedule_once(int ms, QObject* context, std::function<void()> action);

using OneShotScheduler = std::function<void(int ms, QObject* context, std::function<void()>)>;
// Replaces the scheduler (tests); an empty function brings back Qt's timers.
void set_one_shot_scheduler(OneShotScheduler scheduler);

}  // namespace zensomat
