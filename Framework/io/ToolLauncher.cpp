/*
 * Runs a program and returns what it wrote to standard output, provided it exits with status 0.
 * The call blocks until the output is closed and the program has ended.
 */
#include "io/ToolLauncher.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zopIO
{

namespace
{

std::string readToEnd(int fd)
{
    std::string out;
    char piece[4096];
    for (;;)
    {
        ssize_t got = ::read(fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return out;
        out.append(piece, got);
    }
}

} // namespace

std::optional<zopCore::cString> launchTool(zopCore::cString const& path,
                                           std::vector<zopCore::cString> const& arguments)
{
    std::vector<std::string> texts{path.toStdString()};
    for (auto const& argument : arguments)
        texts.push_back(argument.toStdString());
    // These pointers lead into texts, which must be complete by now: adding to it later could move
    // the strings.
    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    // The close-on-exec flag keeps both pipe ends out of the child; the duplicate made on its
    // standard output does not carry the flag and stays open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    pid_t child = 0;
    int failed = posix_spawn(&child, texts.front().c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (failed != 0)
    {
        ::close(pipeEnds[0]);
        return std::nullopt;
    }
    // Reading comes before waiting, since a tool that fills the pipe would block and never exit.
    std::string output = readToEnd(pipeEnds[0]);
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    // A tool that failed answers nothing its caller could take for a result.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return zopCore::cString(output);
}

} // namespace zopIO
