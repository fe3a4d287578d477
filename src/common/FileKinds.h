#pragma once

// What a file is by the signature it starts with, for telling a user who gave one kind of file where
// another belongs: "rose.xkv is not a Velloran design: it is a PNG picture".

#include <cstdint>
#include <span>
#include <string_view>

namespace moraveen {

// The embroidery formats whose files start with a signature of their own.
inline constexpr std::string_view kPesSignature = "#PES";
inline constexpr std::string_view kPecSignature = "#PEC0001";
inline constexpr std::string_view kDstSignature = "LA:";

// What the file of these bytes is, with its article ("a PNG picture", "a PES embroidery file"), by
// the signature it starts with; empty when it starts with none that names a kind.
std::string_view KindOfFile(std::span<const std::uint8_t> bytes);

}  // namespace moraveen
