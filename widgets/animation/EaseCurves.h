#pragma once

// The eighteen easing curves the kit animates with: the value at elapsed time
// t of a change from b by c that lasts d (d > 0). Types:
//   0 sine in, 1 sine out, 2 sine in-out, 3 quadratic in, 4 quadratic out,
//   5 quadratic in-out, 6 circular in, 7 circular out, 8 circular in-out,
//   9 back in, 10 back out, 11 back in-out, 12 elastic in, 13 elastic out,
//   14 elastic in-out, 15 bounce in, 16 bounce out, 17 bounce in-out.
// Every curve gives b at t = 0 and b + c at t = d. Arithmetic is single
// precision, except the powers of 2 and the elastic products (double, returned
// as float). Any other type is a straight line from b to b + c.
float ease(int easingType, float t, float b, float c, float d);

// The two types the layouts move their rows with: back in closes gaps, back out makes room.
constexpr int easeBackIn = 9;
constexpr int easeBackOut = 10;
