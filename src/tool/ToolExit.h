#pragma once

// zvk-tool's exit codes.
namespace ToolExit {
inline constexpr int Ok = 0;
inline constexpr int Failed = 1; // a file could not be read
inline constexpr int Usage = 2;  // bad arguments
}
