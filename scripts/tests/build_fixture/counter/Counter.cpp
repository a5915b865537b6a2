/*
 * Returns a fixed count, also after emitting a signal without connected receivers.
 */
#include "counter/Counter.h"
#include "counter/Counting.h"

int Counter::Count() const
{
    return 1;
}

int CountAfterAPoke()
{
    Counter counter;
    counter.Poke();
    return counter.Count();
}
