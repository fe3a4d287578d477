/*
 * Formats the messages of UnreadableContent: the public constructor builds the detail, and the
 * private one adds the file name in front for what() while keeping both apart.
 */
#include "common/Error.h"

#include <cstdio>
#include <utility>

namespace moraveen {

namespace {

std::string DetailOf(std::string_view field, std::string_view problem, std::size_t offset) {
  char at[32];
  // Upper-case hex with a 0x prefix, so offset 36 reads 0x24; 32 chars hold any size_t.
  std::snprintf(at, sizeof at, "0x%zX", offset);
  return std::string(field) + ": " + std::string(problem) + " (offset " + at + ")";
}

}  // namespace

UnreadableContent::UnreadableContent(const std::string& file, std::string_view field,
                                     std::string_view problem, std::size_t offset)
    : UnreadableContent(file, DetailOf(field, problem, offset)) {}

UnreadableContent::UnreadableContent(std::string file, std::string detail)
    : Error(file + ": " + detail), file_(std::move(file)), detail_(std::move(detail)) {}

}  // namespace moraveen
