#include "SortComparisons.h"

int compareByValue(double a, double b)
{
    if (a < b)
        return -1;
    return a > b ? 1 : 0;
}
