// The settings file (bistro.json) as a user may leave it: any text. It never
// fails: what is bad is ignored with a warning and the rest applies.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bistro::fuzz::Init();
  bistro::Settings::Parse(std::string(reinterpret_cast<const char*>(data), size), "bistro.json");
  return 0;
}
