#include <cstdio>

int main()
{
    std::puts("Rimo: the game's windows are not built yet.");
    return 0;
}
