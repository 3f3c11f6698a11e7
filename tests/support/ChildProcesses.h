#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

// Runs body(p) for p = 0 .. count - 1 at once, each in a child process of its
// own, and expects every child to exit with status 0.
template <typename Body>
void runInChildProcesses(int count, Body const& body)
{
    std::vector<pid_t> children;
    for (int p = 0; p < count; ++p)
    {
        pid_t const child = ::fork();
        if (child == 0)
        {
            body(p);
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (pid_t const child : children)
    {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}
