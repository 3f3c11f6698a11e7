/*
 * Prints the banner string and a newline, then returns 0.
 */
#include "core/cString.h"

#include <cstdio>

int main(int argc, char** argv)
{
    zopCore::cString banner("Quoravex");
    std::printf("%s\n", banner.getUTF8());
    return 0;
}
