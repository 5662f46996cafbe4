#include "env/background_env.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace drovane {

// A nice value of 10 on Linux, where it is the thread's own: the scheduler
// then gives a normal thread some ten times its share.
void lowerThisThreadsPriority() {
#ifdef _WIN32
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#else
  const auto thread = static_cast<id_t>(syscall(SYS_gettid));
  setpriority(PRIO_PROCESS, thread, 10);
#endif
}

Worker BackgroundEnv::startWorker(std::function<void()> work) {
  return inner_.startWorker([work = std::move(work)] {
    lowerThisThreadsPriority();
    work();
  });
}

}  // namespace drovane
