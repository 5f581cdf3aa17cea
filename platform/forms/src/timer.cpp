// Timers: ticks on the host clock while enabled, stopped for good when their form unloads.
#include "forms/forms.h"

#include "host/host.h"

#include "internal.h"

namespace forms {

Timer::Timer(Container& parent) : form_(&parent.form()) {
    detail::registerTimer(*form_, this);
}

Timer::~Timer() {
    stop();
    detail::unregisterTimer(*form_, this);
}

void Timer::stop() {
    if (timerId_ != 0)
        host::removeTimer(timerId_);
    timerId_ = 0;
}

void Timer::restart() {
    stop();
    if (!Enabled || Interval <= 0 || form_->isUnloaded())
        return;
    timerId_ = host::addTimer(Interval, [this] {
        Form& f = *form_;
        if (f.isUnloaded())
            return;
        detail::FormGuard guard(f);
        if (OnTimer)
            OnTimer();
    });
}

void Timer::propertyChanged(const void* which) {
    if (which == &Enabled || which == &Interval)
        restart();
}

} // namespace forms
