/*
 * Reads and writes the sewing options under fixed keys. Loading starts from the defaults and takes
 * a key only when it is present and valid, so a bad entry quietly falls back. Storing writes a key
 * only when its value differs from the default and removes it otherwise; switches are written only
 * when on. A load followed by a store therefore leaves no keys for defaults.
 */
#include "stitches/SewingOptionsFile.h"

namespace moraveen {
namespace {

constexpr const char* OptimizeOrderKey = "optimizeOrder";
constexpr const char* LockStitchesKey = "lockStitches";
constexpr const char* TrimJumpsKey = "trimJumpsMm";
constexpr const char* StyleKey = "stitchStyle";
constexpr const char* PassesKey = "passes";
constexpr const char* TopLegKey = "topLeg";
constexpr const char* AllStitchesKey = "allStitches";

void StoreSwitch(TOptionsFile& options, const char* key, bool on) {
  if (on) {
    options.SetSwitch(key, true);
  } else {
    options.Remove(key);
  }
}

}  // namespace

SewingOptions LoadSewingOptions(const TOptionsFile& options) {
  SewingOptions sewing;
  sewing.optimizeOrder = options.Switch(OptimizeOrderKey).value_or(false);
  sewing.lockStitches = options.Switch(LockStitchesKey).value_or(false);
  const std::optional<double> trim = options.Number(TrimJumpsKey);
  // A missing trim, or one outside 0 to 1000 mm, leaves trimming off.
  if (trim && *trim >= 0 && *trim <= 1000) sewing.trimJumpsMm = trim;
  if (const auto name = options.Text(StyleKey))
    sewing.style = StitchStyleNamed(*name).value_or(StitchStyle::AsSet);
  if (const auto passes = options.Number(PassesKey); passes && (*passes == 1 || *passes == 2 || *passes == 4))
    sewing.passes = static_cast<int>(*passes);
  // This check needs the style, so the style must be loaded first. A count can be valid on its own
  // yet wrong for the style: 1 pass with a half-leg style falls back to 2, which suits every
  // style.
  if (PassesProblem(sewing)) sewing.passes = SewingOptions{}.passes;
  // Any text other than a backslash, and a missing key, reads as Slash.
  sewing.topLeg = options.Text(TopLegKey) == "\\" ? TopLeg::Backslash : TopLeg::Slash;
  sewing.allStitches = options.Switch(AllStitchesKey).value_or(false);
  return sewing;
}

void StoreSewingOptions(TOptionsFile& options, const SewingOptions& sewing) {
  const SewingOptions defaults;
  StoreSwitch(options, OptimizeOrderKey, sewing.optimizeOrder);
  StoreSwitch(options, LockStitchesKey, sewing.lockStitches);
  if (sewing.trimJumpsMm) {
    options.SetNumber(TrimJumpsKey, *sewing.trimJumpsMm);
  } else {
    options.Remove(TrimJumpsKey);
  }
  if (sewing.style != defaults.style) {
    options.SetText(StyleKey, NameOf(sewing.style));
  } else {
    options.Remove(StyleKey);
  }
  if (sewing.passes != defaults.passes) {
    options.SetNumber(PassesKey, sewing.passes);
  } else {
    options.Remove(PassesKey);
  }
  if (sewing.topLeg != defaults.topLeg) {
    // Load reads this exact text back as Backslash.
    options.SetText(TopLegKey, "\\");
  } else {
    options.Remove(TopLegKey);
  }
  StoreSwitch(options, AllStitchesKey, sewing.allStitches);
}

}  // namespace moraveen
