#include "counter/Counter.h"

int Plain();

int main()
{
    Counter counter;
    counter.Poke();
    return counter.Count() + Plain() == 2 ? 0 : 1;
}
