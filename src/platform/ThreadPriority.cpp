/*
 * Tries real-time FIFO scheduling one step above its minimum, else nice -20; if both are refused,
 * nothing changes.
 */
#include "ThreadPriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

void raiseCurrentThreadPriority()
{
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 1;
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -20);
}
