// What every fuzz target shares: a quiet log, the shipped component types and
// asset folder, and a scratch folder of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bistro::fuzz {

// Once per process: no log on stderr, every component type registered, asset
// errors reported without ending the process.
void Init();
// A folder for this process's scratch files (created on first use).
const std::string& Scratch();
// Writes `size` bytes to `path`, creating its folders.
void WriteFile(const std::string& path, const uint8_t* data, size_t size);

}  // namespace bistro::fuzz
