// The system's steady clock, sleeps and threads: the Env of the programs.
#pragma once

#include "env/env.h"

namespace drovane {

// One for the whole process. Its threads, once let go of, run detached.
Env& realEnv();

}  // namespace drovane
