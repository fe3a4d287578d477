/*
 * Runs each libFuzzer input through ReadEmbroidery as an XXX file.
 */
#include <cstddef>
#include <cstdint>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  moraveen::fuzz::ReadEmbroidery({data, size}, ".xxx");
  return 0;
}
