#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::foundation
{

// Starts programs from an argument vector; no shell ever sees the arguments.
class Spawner
{
public:
    virtual ~Spawner() = default;

    // Starts arguments[0] (looked up in PATH when it holds no "/") with the
    // arguments; with newSession the child leaves the caller's session. Answers
    // whether the program was started.
    virtual bool spawn(std::vector<std::string> const& arguments, bool newSession) = 0;
};

// The process-wide spawner; tests replace it. Null restores the system's.
std::shared_ptr<Spawner> spawner();
void setSpawner(std::shared_ptr<Spawner> replacement);

} // namespace platform::foundation
