#pragma once

#include <cstdint>

// What the rest of the program knows of the rig: whether the rig server
// reports it on line, and its receive frequency (0 when not on line).
struct RigState {
    bool onLine = false;
    int32_t RigFrequency = 0;
};
