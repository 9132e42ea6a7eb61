#include <cstdio>

// The program's window comes in a later step; until then it only tells its version.
int main()
{
    std::printf("Kryons %s\n", DUVALON_VERSION);
    return 0;
}
