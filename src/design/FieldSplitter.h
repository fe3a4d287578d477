#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace moraveen {

// Splits one line of a palette or symbol-set file into its comma-separated fields. Blanks and
// control characters (U+0001..U+0020) separate fields like commas do unless the field is in
// double quotes, where "" stands for one quote. A comma that ends the line adds an empty field.
// Works on UTF-8: every separator is ASCII, so multi-byte characters pass through untouched.
std::vector<std::string> SplitFields(std::string_view line);

}  // namespace moraveen
