/*
 * Turns the bytes the embroidery writers produce back into plain structs, so tests can compare
 * them with the pattern. The small readers fetch fixed-width integers through At, which throws
 * std::runtime_error on any read past the vector, so malformed output fails a test instead of
 * reading out of bounds. PEC stitch data becomes absolute positions by summing deltas.
 * DecodePecFile and DecodePesFile both locate a PEC section and pass it to DecodePecSection, which
 * calls DecodePecStitches. PCS and XXX files are decoded on their own, each checking that its
 * parts end where its header or the file size says.
 */
#include "support/EmbroideryDecoders.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace moraveen::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint8_t At(const Bytes& b, std::size_t i) {
  if (i >= b.size()) throw std::runtime_error("decoder: read past the end at offset " + std::to_string(i));
  return b[i];
}
// Every reader goes through At; S16LE reads the same 16 bits as signed, so FE FF gives -2.
int U16LE(const Bytes& b, std::size_t i) { return At(b, i) | (At(b, i + 1) << 8); }
int S16LE(const Bytes& b, std::size_t i) { return static_cast<std::int16_t>(U16LE(b, i)); }
int U16BE(const Bytes& b, std::size_t i) { return (At(b, i) << 8) | At(b, i + 1); }
std::int32_t U24LE(const Bytes& b, std::size_t i) {
  return At(b, i) | (At(b, i + 1) << 8) | (At(b, i + 2) << 16);
}
// Sign-extends from bit 23: FE FF FF gives 0xFFFFFE - 0x1000000 = -2.
std::int32_t S24LE(const Bytes& b, std::size_t i) {
  std::int32_t v = U24LE(b, i);
  return (v & 0x800000) ? v - 0x1000000 : v;
}
// Built from two unsigned halves so that no shift reaches the sign bit of an int.
std::int32_t S32LE(const Bytes& b, std::size_t i) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(U16LE(b, i)) |
                                   (static_cast<std::uint32_t>(U16LE(b, i + 2)) << 16));
}
// Copies exactly n raw bytes, zero bytes included, without stopping at a terminator.
std::string Text(const Bytes& b, std::size_t i, std::size_t n) {
  if (i + n > b.size()) throw std::runtime_error("decoder: text past the end");
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(i),
                     b.begin() + static_cast<std::ptrdiff_t>(i + n));
}

// One PEC coordinate: 7-bit short form, or 12-bit long form with flags in the high nibble.
int PecValue(const Bytes& b, std::size_t& i, bool& jump) {
  const std::uint8_t b0 = At(b, i);
  // Long form: the low nibble and the next byte form a 12-bit two's-complement value, so 8F FF
  // gives 0xFFF - 0x1000 = -1. Bit 0x20 sets jump, which the caller shares between x and y.
  if (b0 & 0x80) {
    int v = ((b0 & 0x0F) << 8) | At(b, i + 1);
    if (v & 0x800) v -= 0x1000;
    if (b0 & 0x20) jump = true;
    i += 2;
    return v;
  }
  // Short form: bit 6 is the sign of a 7-bit value, so 0x7F gives -1 and 0x3F gives 63.
  i += 1;
  return (b0 & 0x40) ? b0 - 0x80 : b0;
}

}  // namespace

std::string ToString(Cmd cmd) {
  switch (cmd) {
    case Cmd::Stitch:
      return "stitch";
    case Cmd::Jump:
      return "jump";
    case Cmd::ColorChange:
      return "colour";
    case Cmd::End:
      return "end";
    case Cmd::Other:
      return "other";
  }
  // Reached only for values outside the enum.
  return "?";
}

std::string ToString(const Decoded& d) {
  std::ostringstream out;
  out << ToString(d.cmd) << "(" << d.x << "," << d.y << ")";
  return out.str();
}

std::string ToString(const std::vector<Decoded>& list) {
  std::string out;
  for (const auto& d : list) out += ToString(d) + " ";
  return out;
}

// Positions are running sums of the deltas from (0,0), kept in int64.
std::vector<Decoded> DecodePecStitches(const Bytes& bytes, std::size_t offset, std::size_t end,
                                       std::size_t* consumed) {
  std::vector<Decoded> out;
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::size_t i = offset;
  end = std::min(end, bytes.size());
  // Only the start of each record is checked against end; the bytes of a record can lie beyond it.
  while (i < end) {
    const std::uint8_t b0 = bytes[i];
    // The end byte is recorded at the current position and counted in consumed.
    if (b0 == 0xFF) {
      out.push_back({x, y, Cmd::End});
      ++i;
      break;
    }
    // FE B0 plus one more byte is a colour change at the current position; the third byte is
    // skipped unread.
    if (b0 == 0xFE && At(bytes, i + 1) == 0xB0) {
      out.push_back({x, y, Cmd::ColorChange});
      i += 3;
      continue;
    }
    bool jump = false;
    // x is read before y; a long-form flag on either value makes the whole move a jump.
    x += PecValue(bytes, i, jump);
    y += PecValue(bytes, i, jump);
    out.push_back({x, y, jump ? Cmd::Jump : Cmd::Stitch});
  }
  if (consumed) *consumed = i - offset;
  return out;
}

PecSection DecodePecSection(const Bytes& bytes, std::size_t S, std::size_t iconsEnd) {
  PecSection pec;
  pec.labelLine = Text(bytes, S, 20);
  // The colour list is skipped when bytes 36 and 40 hold these two values; otherwise the byte at
  // 48 is the count minus one, so 2 means three indices read from offset 49.
  if (!(At(bytes, S + 36) == 0x20 && At(bytes, S + 40) == 0x64)) {
    const int n = At(bytes, S + 48) + 1;
    for (int k = 0; k < n; ++k) pec.colorIndices.push_back(At(bytes, S + 49 + static_cast<std::size_t>(k)));
  }
  // The stitch block starts 512 bytes after the section start, and its stitch data starts 20 bytes
  // into the block.
  const std::size_t B = S + 512;
  pec.blockLength = U24LE(bytes, B + 2);
  pec.width = U16LE(bytes, B + 8);
  pec.height = U16LE(bytes, B + 10);
  // The origin fields are big-endian and subtracted from 0x9000: a field of 0x9064 gives 0x9000 -
  // 0x9064 = -100.
  pec.minX = static_cast<std::int16_t>(0x9000 - U16BE(bytes, B + 16));
  pec.minY = static_cast<std::int16_t>(0x9000 - U16BE(bytes, B + 18));
  pec.stitches =
      DecodePecStitches(bytes, B + 20, B + static_cast<std::size_t>(pec.blockLength), &pec.stitchBytes);
  // The block length must equal 20 plus the bytes the stitch decoder consumed, end byte included.
  if (20 + pec.stitchBytes != static_cast<std::size_t>(pec.blockLength)) {
    throw std::runtime_error("decoder: PEC block length " + std::to_string(pec.blockLength) +
                             " does not match the stitch data");
  }
  const std::size_t end = std::min(iconsEnd, bytes.size());
  // Icons are whole 228-byte chunks from the end of the block; a shorter tail before iconsEnd is
  // ignored, and an iconsEnd of 0 gives none.
  for (std::size_t at = B + static_cast<std::size_t>(pec.blockLength); at + 228 <= end; at += 228) {
    Icon icon{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), 228, icon.begin());
    pec.icons.push_back(icon);
  }
  return pec;
}

PecSection DecodePecFile(const Bytes& bytes) {
  // The section follows the 8-byte signature directly.
  if (Text(bytes, 0, 8) != "#PEC0001") throw std::runtime_error("decoder: not a PEC file");
  return DecodePecSection(bytes, 8);
}

PesFile DecodePesFile(const Bytes& bytes) {
  PesFile pes;
  pes.signature = Text(bytes, 0, 8);
  // The PEC section offset sits at bytes 8..11 whatever the signature.
  pes.pecOffset = static_cast<std::uint32_t>(S32LE(bytes, 8));
  // Only version-1 files with room before the PEC section have the object read here; the others go
  // straight to the PEC section.
  if (pes.signature == "#PES0001" && pes.pecOffset > 22) {
    constexpr std::size_t object = 22;
    if (Text(bytes, object, 9) != std::string("\x07\x00"
                                              "CEmbOne",
                                              9))
      throw std::runtime_error("decoder: no CEmbOne");
    // The segment count is at object+67; segments start at object+82, after the second 9-byte
    // name.
    const int count = U16LE(bytes, object + 67);
    if (Text(bytes, object + 73, 9) != std::string("\x07\x00"
                                                   "CSewSeg",
                                                   9))
      throw std::runtime_error("decoder: no CSewSeg");
    std::size_t i = object + 82;
    for (int k = 0; k < count; ++k) {
      // Every segment after the first is preceded by 0x8003; one more may follow the last segment.
      if (k > 0) {
        if (U16LE(bytes, i) != 0x8003) throw std::runtime_error("decoder: missing segment separator");
        i += 2;
      }
      PesSegment seg;
      // Each segment holds kind, colour and point count as int16, then that many x,y int16 pairs;
      // a negative count reads no points.
      seg.kind = S16LE(bytes, i);
      seg.color = S16LE(bytes, i + 2);
      const int p = S16LE(bytes, i + 4);
      i += 6;
      for (int q = 0; q < p; ++q, i += 4) seg.points.push_back({S16LE(bytes, i), S16LE(bytes, i + 2)});
      pes.segments.push_back(std::move(seg));
    }
    if (U16LE(bytes, i) == 0x8003) i += 2;
    // The colour log is an int16 count followed by pairs of int16.
    const int e = S16LE(bytes, i);
    i += 2;
    for (int k = 0; k < e; ++k, i += 4) pes.colorLog.push_back({S16LE(bytes, i), S16LE(bytes, i + 2)});
    // A zero int32 must end the segment data exactly at the PEC offset.
    if (S32LE(bytes, i) != 0 || i + 4 != pes.pecOffset) {
      throw std::runtime_error("decoder: the sew segments do not end at the PEC section");
    }
  }
  // Only version-1 files read icons; any other signature passes an iconsEnd of 0.
  pes.pec = DecodePecSection(bytes, pes.pecOffset, pes.signature == "#PES0001" ? SIZE_MAX : 0);
  return pes;
}

PcsFile DecodePcsFile(const Bytes& bytes) {
  PcsFile pcs;
  // The header must be the bytes 32 03 followed by the value 16 as a little-endian uint16.
  if (At(bytes, 0) != 0x32 || At(bytes, 1) != 0x03 || U16LE(bytes, 2) != 16) {
    throw std::runtime_error("decoder: not a PCS file");
  }
  // Sixteen 4-byte colour slots at offsets 4..67; the first three bytes are red, green and blue,
  // and the fourth is ignored.
  for (std::size_t k = 0; k < 16; ++k) {
    const std::size_t at = 4 + 4 * k;
    pcs.colors.push_back((static_cast<std::uint32_t>(At(bytes, at)) << 16) |
                         (static_cast<std::uint32_t>(At(bytes, at + 1)) << 8) | At(bytes, at + 2));
  }
  pcs.countField = U16LE(bytes, 68);
  constexpr std::size_t tail = 12 + 2;
  // The records fill the space between offset 70 and a 14-byte tail (12-byte name plus 2 bytes): a
  // 102-byte file holds (102-84)/9 = 2 records.
  if (bytes.size() < 70 + tail || (bytes.size() - 70 - tail) % 9 != 0) {
    throw std::runtime_error("decoder: PCS records do not fill the file");
  }
  const std::size_t records = (bytes.size() - 70 - tail) / 9;
  for (std::size_t r = 0; r < records; ++r) {
    const std::size_t at = 70 + 9 * r;
    PcsRecord rec;
    rec.flags = At(bytes, at + 8);
    // Flag 3 marks a colour change, with its colour in the record's first byte; every other record
    // holds X and Y as signed 24-bit values at +1 and +5.
    if (rec.flags == 3) {
      rec.colorChange = true;
      rec.color = At(bytes, at);
    } else {
      rec.X = S24LE(bytes, at + 1);
      rec.Y = S24LE(bytes, at + 5);
    }
    pcs.records.push_back(rec);
  }
  pcs.name = Text(bytes, 70 + 9 * records, 12);
  // The last two bytes must read as zero.
  if (U16LE(bytes, bytes.size() - 2) != 0) throw std::runtime_error("decoder: PCS file does not end in 0");
  return pcs;
}

XxxFile DecodeXxxFile(const Bytes& bytes) {
  XxxFile xxx;
  // Header fields at fixed offsets; the stitch data runs from offset 256 up to the end-marker
  // offset.
  xxx.pointsMinusOne = S32LE(bytes, 23);
  xxx.threadCount = S32LE(bytes, 39);
  xxx.endMarkerOffset = S32LE(bytes, 252);
  const auto E = static_cast<std::size_t>(xxx.endMarkerOffset);
  // Positions start at (1250, 2250) and add up the deltas from there.
  std::int64_t x = 1250;
  std::int64_t y = 2250;
  std::size_t i = 256;
  while (i < E) {
    Cmd cmd = Cmd::Stitch;
    // An optional 0x7F escape sets the command for the move that follows it; any code other than
    // 01, 08 or 03 throws.
    if (At(bytes, i) == 0x7F) {
      const std::uint8_t code = At(bytes, i + 1);
      cmd = code == 0x01   ? Cmd::Jump
            : code == 0x08 ? Cmd::ColorChange
            : code == 0x03 ? Cmd::Other
                           : throw std::runtime_error("decoder: unknown XXX escape");
      i += 2;
    }
    int dx = 0;
    int ndy = 0;
    // 0x7D starts a long move of two int16; otherwise the move is two signed bytes. The second
    // value is subtracted from y: 05 FE moves from (1250,2250) to (1255,2252).
    if (At(bytes, i) == 0x7D) {
      dx = S16LE(bytes, i + 1);
      ndy = S16LE(bytes, i + 3);
      i += 5;
    } else {
      dx = static_cast<std::int8_t>(At(bytes, i));
      ndy = static_cast<std::int8_t>(At(bytes, i + 1));
      i += 2;
    }
    x += dx;
    y -= ndy;
    xxx.stitches.push_back({x, y, cmd});
  }
  // Decoding must land exactly on the header's offset, and the 6-byte end marker must sit there.
  if (i != E || Text(bytes, E, 6) != std::string("\x7F\x7F\x02\x14\x00\x00", 6)) {
    throw std::runtime_error("decoder: XXX end marker not where the header says");
  }
  if (bytes.size() < E + 12) throw std::runtime_error("decoder: XXX colour table too short");
  // Table entries start right after the marker, and 12 bytes other than the entries (the marker
  // and 6 more) are left out of the count; a remainder under 4 bytes is ignored. Bytes 1..3 of
  // each entry are red, green and blue.
  const std::size_t entries = (bytes.size() - E - 12) / 4;
  for (std::size_t k = 0; k < entries; ++k) {
    const std::size_t at = E + 6 + 4 * k;
    xxx.colors.push_back((static_cast<std::uint32_t>(At(bytes, at + 1)) << 16) |
                         (static_cast<std::uint32_t>(At(bytes, at + 2)) << 8) | At(bytes, at + 3));
  }
  return xxx;
}

}  // namespace moraveen::test
