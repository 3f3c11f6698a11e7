#pragma once

// Finds the numbers of the string table's texts that C++ sources look up, by
// reading the code: the numbers handed to the string table's look-up
// (`getString`, `getLocalizedString`) or to a function that hands one of its
// whole-number parameters on to a look-up (found by following the calls, so also
// constructors and functions of several layers), written as a number, as a named
// constant or enumerator, as either branch of a conditional, as an element of a
// named array, as a struct member of a table of such structs, as the return value
// of a function, as the value a variable is declared with, or as an element taken
// apart by a range-for's structured binding. Numbers below 100 count as no text.
// Not followed: numbers reckoned by arithmetic, and numbers that reach a look-up
// through a stored function or a container of objects (std::optional::emplace).

#include <map>
#include <string>
#include <vector>

namespace textNumbers
{

struct sUse
{
    int mNumber = 0;
    std::string mWhere; // "<file>:<line>" of the look-up or of the table
};

// The sources by file name (a name ending in ".cpp" is a source file, any other a
// header); every use found, in no particular order, repeats included.
std::vector<sUse> scan(std::map<std::string, std::string> const& sources);

// The code with comments, string and character literals, preprocessor lines and
// digit separators taken out; line breaks stay where they were.
std::string codeOnly(std::string const& source);

} // namespace textNumbers
