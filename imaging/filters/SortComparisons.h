#pragma once

// Three-way comparisons for sorting: negative when a goes first, positive when
// b does, 0 when neither.

// -1 when a is smaller than b, 1 when it is larger, 0 otherwise (NaN included).
int compareByValue(double a, double b);
