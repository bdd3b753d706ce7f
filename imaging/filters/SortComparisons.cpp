/*
 * Both float orders go through compareByValue; the descending one gets its direction by swapping
 * its arguments.
 */
#include "SortComparisons.h"

int compareByValue(double a, double b)
{
    if (a < b)
        return -1;
    return a > b ? 1 : 0;
}

int compareBySecondFloatDescending(const FloatRecord& a, const FloatRecord& b)
{
    return compareByValue(b.second, a.second);
}

int compareFloatsAscending(float a, float b)
{
    return compareByValue(a, b);
}
