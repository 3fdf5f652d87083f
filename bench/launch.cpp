/*
 * Launches a child process with its output silenced, sums the processor time its threads have used
 * from /proc, and reduces a set of samples to a quantile.
 */
#include "launch.h"

#include <algorithm>
#include <fstream>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>

extern char **environ;

pid_t spawnQuiet(const std::vector<std::string> &args, const std::vector<std::string> &env)
{
    std::vector<std::string> envs;
    for (char **e = environ; *e; ++e) {
        const std::string s = *e;
        bool replaced = false;
        // The compared prefix includes the '=', so "LANG=C" replaces "LANG=..." but leaves
        // "LANGUAGE=..." alone.
        for (const std::string &n : env)
            replaced |= s.compare(0, n.find('=') + 1, n, 0, n.find('=') + 1) == 0;
        if (!replaced)
            envs.push_back(s);
    }
    envs.insert(envs.end(), env.begin(), env.end());
    std::vector<char *> argv, envp;
    // These pointers borrow from args and envs, so neither may change until the spawn call
    // returns.
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string &e : envs)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool ok = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&fa);
    // Nothing here waits for the child, so reaping it is left to the caller.
    return ok ? pid : -1;
}

double cpuMs(pid_t pid)
{
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            std::ifstream f(dir + "/" + e->d_name + "/schedstat");
            double ns = 0;
            // A thread that ends after being listed fails this read and adds nothing.
            if (f >> ns)
                total += ns / 1e6;
        }
        closedir(d);
    }
    return total;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // Four samples with p = 0.5 give pos 1.5, hence the mean of v[1] and v[2]; p = 1 lands on the
    // last sample, which has no right neighbour.
    const double pos = p * double(v.size() - 1);
    const std::size_t i = std::size_t(pos);
    const double f = pos - double(i);
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}
