#include "counter/Counter.h"

int Counter::Count() const
{
    return 1;
}
