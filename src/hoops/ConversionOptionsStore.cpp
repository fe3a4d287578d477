/*
 * Holds the options one conversion uses. The target settings are read live from the settings
 * store, while the sewing and hoop options are cached here after loading from the options file.
 * Edit hands a full copy to the change function and writes the settings back. It then stores and
 * saves only the sections that differ from the cache.
 */
#include "hoops/ConversionOptionsStore.h"

#include "hoops/HoopOptionsFile.h"
#include "stitches/SewingOptionsFile.h"

namespace moraveen {

ConversionOptionsStore::ConversionOptionsStore(TSettingsStore& settings, TOptionsFile& file)
    : settings_(settings), file_(file), sewing_(LoadSewingOptions(file)), hoop_(LoadHoopOptions(file)) {}

ConversionOptions ConversionOptionsStore::Value() const {
  const TTargetSettings* settings = settings_.TargetSettings();
  return {settings ? *settings : DefaultTargetSettings(), sewing_, hoop_};
}

void ConversionOptionsStore::Edit(const std::function<void(ConversionOptions&)>& change) {
  ConversionOptions value = Value();
  change(value);
  // The settings are written back only while the settings store has settings; otherwise the change
  // to them is dropped.
  if (TTargetSettings* settings = settings_.TargetSettings()) *settings = value.settings;
  // Only the part edited is stored, so keys of a part the user never touched stay absent.
  if (value.sewing == sewing_ && value.hoop == hoop_) return;
  // The cache is updated before the section is written, so the value keeps the change even when
  // saving then throws.
  if (value.sewing != sewing_) StoreSewingOptions(file_, sewing_ = value.sewing);
  if (value.hoop != hoop_) StoreHoopOptions(file_, hoop_ = value.hoop);
  file_.Save();
}

}  // namespace moraveen
