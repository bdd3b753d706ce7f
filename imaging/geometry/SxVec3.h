#pragma once

// A three-component float vector (light directions, surface normals).
struct SxVec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // Scales the vector to unit length and returns the length it had.
    float normalize();
};
