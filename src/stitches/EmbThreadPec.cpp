/*
 * Holds the PEC colour table as names with 8-bit components and turns it into a list of threads on
 * demand. Each row becomes an opaque EmbThreadPec whose catalog number is its row index in
 * decimal, so an index that findNearestIndex returns on this list names the same thread as its
 * catalog number. Some names occur twice with different colours, and only that number tells them
 * apart.
 */
#include "stitches/EmbThreadPec.h"

#include <array>
#include <cstdint>
#include <string>

namespace moraveen {

namespace {

// One table row; the descriptions point at string literals, so the constexpr table needs no
// construction at run time.
struct PecEntry {
  const char* description;
  std::uint8_t red, green, blue;
};

// Index 0 is a placeholder that shares its colour with "Black" (20); matching prefers the later one.
constexpr std::array<PecEntry, 65> kPecThreads{{
    {"Unknown", 0, 0, 0},
    {"Prussian Blue", 14, 31, 124},
    {"Blue", 10, 85, 163},
    {"Teal Green", 0, 135, 119},
    {"Cornflower Blue", 75, 107, 175},
    {"Red", 237, 23, 31},
    {"Reddish Brown", 209, 92, 0},
    {"Magenta", 145, 54, 151},
    {"Light Lilac", 228, 154, 203},
    {"Lilac", 145, 95, 172},
    {"Mint Green", 158, 214, 125},
    {"Deep Gold", 232, 169, 0},
    {"Orange", 254, 186, 53},
    {"Yellow", 255, 255, 0},
    {"Lime Green", 112, 188, 31},
    {"Brass", 186, 152, 0},
    {"Silver", 168, 168, 168},
    {"Russet Brown", 125, 111, 0},
    {"Cream Brown", 255, 255, 179},
    {"Pewter", 79, 85, 86},
    {"Black", 0, 0, 0},
    {"Ultramarine", 11, 61, 145},
    {"Royal Purple", 119, 1, 118},
    {"Dark Gray", 41, 49, 51},
    {"Dark Brown", 42, 19, 1},
    {"Deep Rose", 246, 74, 138},
    {"Light Brown", 178, 118, 36},
    {"Salmon Pink", 252, 187, 197},
    {"Vermillion", 254, 55, 15},
    {"White", 240, 240, 240},
    {"Violet", 106, 28, 138},
    {"Seacrest", 168, 221, 196},
    {"Sky Blue", 37, 132, 187},
    {"Pumpkin", 254, 179, 67},
    {"Cream Yellow", 255, 243, 107},
    {"Khaki", 208, 166, 96},
    {"Clay Brown", 209, 84, 0},
    {"Leaf Green", 102, 186, 73},
    {"Peacock Blue", 19, 74, 70},
    {"Gray", 135, 135, 135},
    {"Warm Gray", 216, 204, 198},
    {"Dark Olive", 67, 86, 7},
    {"Flesh Pink", 253, 217, 222},
    {"Pink", 249, 147, 188},
    {"Deep Green", 0, 56, 34},
    {"Lavender", 178, 175, 212},
    {"Wisteria Violet", 104, 106, 176},
    {"Beige", 239, 227, 185},
    {"Carmine", 247, 56, 102},
    {"Amber Red", 181, 75, 100},
    {"Olive Green", 19, 43, 26},
    {"Dark Fuschia", 199, 1, 86},
    {"Tangerine", 254, 158, 50},
    {"Light Blue", 168, 222, 235},
    {"Emerald Green", 0, 103, 62},
    {"Purple", 78, 41, 144},
    {"Moss Green", 47, 126, 32},
    {"Flesh Pink", 255, 204, 204},
    {"Harvest Gold", 255, 217, 17},
    {"Electric Blue", 9, 91, 166},
    {"Lemon Yellow", 240, 249, 112},
    {"Fresh Green", 227, 243, 91},
    {"Orange", 255, 153, 0},
    {"Cream Yellow", 255, 240, 141},
    {"Applique", 255, 200, 200},
}};

}  // namespace

// Every call builds new threads, so a caller that alters its list or sets entries to null leaves
// other callers' lists untouched.
std::vector<std::shared_ptr<EmbThread>> EmbThreadPec::getThreadSet() {
  std::vector<std::shared_ptr<EmbThread>> set;
  set.reserve(kPecThreads.size());
  for (std::size_t i = 0; i < kPecThreads.size(); ++i) {
    const PecEntry& e = kPecThreads[i];
    // FromRgb makes an opaque colour from the row's components, and the copy constructor turns
    // that thread into an EmbThreadPec; row 20, for example, becomes Black, 0xFF000000, with
    // catalog number "20".
    set.push_back(std::make_shared<EmbThreadPec>(
        EmbThread::FromRgb(e.red, e.green, e.blue, e.description, std::to_string(i))));
  }
  return set;
}

}  // namespace moraveen
