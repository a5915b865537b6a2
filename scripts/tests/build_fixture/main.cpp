/*
 * Exits with 0 when both linked functions return 1.
 */
#include "counter/Counting.h"

int Plain();

int main()
{
    return CountAfterAPoke() + Plain() == 2 ? 0 : 1;
}
