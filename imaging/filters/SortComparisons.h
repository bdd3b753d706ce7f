#pragma once

// Three-way comparisons for sorting: negative when a goes first, positive when
// b does, 0 when neither.

// -1 when a is smaller than b, 1 when it is larger, 0 otherwise (NaN included).
int compareByValue(double a, double b);

// A record sorted by its second value.
struct FloatRecord
{
    float first = 0.0f;
    float second = 0.0f;
};

// Larger second value first: -1 when a's is larger than b's, 1 when smaller, 0 otherwise.
int compareBySecondFloatDescending(const FloatRecord& a, const FloatRecord& b);

// -1 when a is smaller than b, 1 when it is larger, 0 otherwise.
int compareFloatsAscending(float a, float b);
