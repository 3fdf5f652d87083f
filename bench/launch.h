// Starting and watching the programs of the on-screen benchmarks.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts args[0] (searched on PATH) with this process's environment, where
// each "NAME=value" of env replaces or adds that variable; its output goes to
// /dev/null. The process id, or -1 when it cannot be started.
pid_t spawnQuiet(const std::vector<std::string> &args, const std::vector<std::string> &env);

// Processor time of every thread of a process so far, in ms (from
// /proc/<pid>/task/*/schedstat: ns on a core).
double cpuMs(pid_t pid);

// The p-quantile (0 to 1) of the samples, interpolated between neighbours;
// 0 for none.
double percentile(std::vector<double> v, double p);
