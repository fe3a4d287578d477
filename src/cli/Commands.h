#pragma once

// The command line's commands. Each returns the process exit status: 0 on success,
// 1 when a design failed (the batch goes on with the others). Errors go to standard error as
// "moraveen-cli: FILE: message".

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "design/TStitch.h"
#include "hoops/HoopConversion.h"
#include "settings/uTargetCore.h"
#include "stitches/SewingOptions.h"

namespace moraveen::cli {

// Folder and file names are UTF-8 here, as given; they become paths where they are used.
struct LibraryOptions {
  std::optional<std::string> palettes;
  std::optional<std::string> symbols;
  LibraryFolders Resolve() const;
};

struct InfoOptions {
  std::string design;
  LibraryOptions library;
};

// Settings given on the command line; what is not given comes from the stored settings.
struct SettingOverrides {
  std::optional<float> crossWidth;
  std::optional<float> crossHeight;
  std::optional<float> thread;
  std::optional<bool> stitchLikeCross;
  std::optional<bool> backStitches;
  std::optional<std::string> settingsFile;
};

// Inputs are designs or embroidery files (picked by extension); the settings shape designs only.
struct ConvertOptions {
  std::vector<std::string> designs;
  std::optional<std::string> output;     // -o: one design
  std::optional<std::string> format;     // -f: pes, pec, pcs or xxx
  std::optional<std::string> directory;  // -d with -f
  SettingOverrides settings;
  SewingOptions sewing;  // only from the flags, so that a script gives the same files anywhere
  LibraryOptions library;
  HoopOptions hoop;
  bool json = false;  // one JSON array on stdout instead of summary lines
  unsigned jobs = 1;  // -j: designs encoded at once; files and messages stay in input order
};

struct PreviewOptions {
  std::string design;
  std::string output;
  int scale = 1;
  // Accepted so that one set of library options serves every command; the picture needs none.
  LibraryOptions library;
};

// The stitch-out picture of a design as PNG.
struct SimulateOptions {
  std::string design;
  std::string output;
  double scale = 4;  // pixels per millimetre
  bool jumps = false;
  SettingOverrides settings;
  SewingOptions sewing;
  LibraryOptions library;
};

// The thread sheet of a design as PDF.
struct SheetOptions {
  std::string design;
  std::string output;
  SettingOverrides settings;
  SewingOptions sewing;
  LibraryOptions library;
};

struct ReportOptions {
  std::string design;
  std::string format = "pes";  // --format
  bool json = false;
  double stitchesPerMinute = 600;
  double secondsPerColorChange = 30;
  SettingOverrides settings;
  SewingOptions sewing;
  LibraryOptions library;
};

// Whether FILE holds exactly the stitches converting DESIGN with the settings gives.
struct VerifyOptions {
  std::string design;
  std::string file;
  bool stitchesOnly = false;  // compare the decoded stitches only, for files another program wrote
  SettingOverrides settings;
  SewingOptions sewing;
  LibraryOptions library;
};

// A file the user named, read strictly; else the window's stored settings (never written from
// here), or the defaults; then the options. Nullopt, after reporting why, when they cannot be read.
std::optional<TTargetSettings> ResolveSettings(const SettingOverrides& overrides, std::ostream& err);

int RunInfo(const InfoOptions& options, std::ostream& out, std::ostream& err);
int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err);
int RunReport(const ReportOptions& options, std::ostream& out, std::ostream& err);
int RunPreview(const PreviewOptions& options, std::ostream& out, std::ostream& err);
int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err);
int RunSheet(const SheetOptions& options, std::ostream& out, std::ostream& err);
int RunVerify(const VerifyOptions& options, std::ostream& out, std::ostream& err);

}  // namespace moraveen::cli
