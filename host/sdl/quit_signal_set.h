// SPDX-License-Identifier: MIT
/* The signals that ask the program to quit. Plain C: the first stage (first_stage/), which
 * blocks them before the launcher is even loaded, reads the same list as the handlers. */
#pragma once

#include <signal.h>

static const int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
