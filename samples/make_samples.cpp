// Turns a readable sample description (*.design) into a Velloran design file.
//
//   make_samples rose.design rose.xkv
//
// The description format is explained at the top of each sample file.

#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/DesignFileBuilder.h"

namespace {

using moraveen::test::DesignFileBuilder;

// What a colour key letter maps to. Cells and quarter cells use number. Back stitches, knots and
// rhodes use rgb.
struct ColourKey {
  std::int16_t number;
  std::uint32_t rgb;
};

// std::stoul in base 16 accepts hex digits with or without a 0x prefix. It throws on text with no
// digits, and main reports that.
std::uint32_t ParseRgb(const std::string& hex) {
  return static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
}

// A word, or a "quoted phrase".
std::string ReadField(std::istringstream& in) {
  in >> std::ws;
  if (in.peek() != '"') {
    std::string word;
    in >> word;
    return word;
  }
  // Skips the opening quote. The phrase runs to the next quote, or to the end of the line if no
  // quote follows.
  in.get();
  std::string phrase;
  std::getline(in, phrase, '"');
  return phrase;
}

DesignFileBuilder Describe(std::istream& in) {
  DesignFileBuilder builder;
  builder.Version(6);
  std::map<char, ColourKey> colours;
  std::vector<std::string> grid;
  struct Back {
    int x1, y1, x2, y2;
    char key;
  };
  struct Quarter {
    int x, y;
    char key;
  };
  struct Knot {
    int x, y;
    char key;
  };
  struct Rhode {
    int width, height;
    char key;
    std::vector<std::array<std::int32_t, 4>> stitches;
  };
  std::vector<Back> backs;
  std::vector<Quarter> quarters;
  std::vector<Knot> knots;
  std::vector<Rhode> rhodes;
  std::string title, description;
  bool inGrid = false;

  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string head;
    words >> head;
    // Inside a grid, a line is a grid row if its first word has no colon and is not an element
    // keyword. The row is kept whole, leading spaces included. Any other line ends the grid.
    if (inGrid && head.find(':') == std::string::npos && head != "colour" && head != "back" &&
        head != "quarter" && head != "knot" && head != "rhode") {
      grid.push_back(line);
      continue;
    }
    inGrid = false;
    // rest is the line after the head word and the spaces after it, so "title:  Rose" gives
    // "Rose". If only spaces follow, find_first_not_of returns npos and substr throws
    // std::out_of_range.
    const std::string rest =
        line.size() > head.size() ? line.substr(line.find_first_not_of(' ', head.size())) : "";
    if (head == "title:")
      title = rest;
    else if (head == "description:")
      description = rest;
    else if (head == "palette:")
      builder.PaletteName(rest);
    else if (head == "symbols:")
      builder.CharsName(rest);
    else if (head == "font:")
      builder.FontName(rest);
    else if (head == "background:")
      builder.Background(ParseRgb(rest));
    else if (head == "grid:")
      inGrid = true;
    else if (head == "colour") {
      const std::string key = ReadField(words), name = ReadField(words), id = ReadField(words);
      const std::uint32_t rgb = ParseRgb(ReadField(words));
      const int symbol = std::stoi(ReadField(words));
      // The number is the count of keys in the map before this line. For distinct keys that is the
      // colour's position among the colour lines, so the first colour gets 0.
      const auto number = static_cast<std::int16_t>(colours.size());
      // Only the first character of the key field is used. key.at throws if the field is empty.
      colours[key.at(0)] = {number, rgb};
      builder.Color(name, id, rgb, symbol);
    } else if (head == "back") {
      Back b{};
      // If a number is missing or malformed, the extraction stops and the fields read so far keep
      // 0. A key left unset as '\0' then fails the colours.at lookup later.
      words >> b.x1 >> b.y1 >> b.x2 >> b.y2 >> b.key;
      backs.push_back(b);
    } else if (head == "quarter") {
      Quarter q{};
      words >> q.x >> q.y >> q.key;
      quarters.push_back(q);
    } else if (head == "knot") {
      Knot k{};
      words >> k.x >> k.y >> k.key;
      knots.push_back(k);
    } else if (head == "rhode") {
      Rhode r{};
      words >> r.width >> r.height >> r.key;
      std::array<std::int32_t, 4> stitch{};
      while (words >> stitch[0] >> stitch[1] >> stitch[2] >> stitch[3]) r.stitches.push_back(stitch);
      rhodes.push_back(r);
    } else {
      throw std::runtime_error("unknown line: " + line);
    }
  }

  // The width comes from the first row only. Cells are still placed from each row's own
  // characters, whatever that row's length.
  const auto width = static_cast<std::int32_t>(grid.empty() ? 0 : grid.front().size());
  builder.Size(width, static_cast<std::int32_t>(grid.size())).Title(title).Description(description);
  builder.Text(title, {description});
  for (std::size_t y = 0; y < grid.size(); ++y) {
    for (std::size_t x = 0; x < grid[y].size(); ++x) {
      // '.' is an empty cell. Any other character must be a declared colour key, or colours.at
      // throws std::out_of_range.
      if (grid[y][x] == '.') continue;
      builder.Cell(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), colours.at(grid[y][x]).number);
    }
  }
  // Elements are added only after every line has been read, so colour lines may come after the
  // elements that use them.
  for (const Back& b : backs) builder.BackStitch(b.x1, b.y1, b.x2, b.y2, colours.at(b.key).rgb);
  for (const Quarter& q : quarters) builder.QuarterCell(q.x, q.y, colours.at(q.key).number);
  for (const Knot& k : knots) builder.FrenchKnot(k.x, k.y, colours.at(k.key).rgb);
  for (const Rhode& r : rhodes) builder.Rhode(r.width, r.height, colours.at(r.key).rgb, r.stitches);
  return builder;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_samples DESCRIPTION OUTPUT.xkv\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1]);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    // Any exception from parsing or writing is caught below. It is printed with the description
    // file's name, and the program exits with code 1.
    Describe(in).WriteTo(argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "make_samples: " << argv[1] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
