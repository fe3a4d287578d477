// moraveen-cli: information about a design, batch conversion, sewing reports and preview
// pictures, driving the same code as the window.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "cli/Commands.h"
#include "cli/DesktopOnlyCommands.h"
#include "cli/ExistingFolder.h"
#include "cli/Utf8Arguments.h"
#include "hoops/Hoop.h"
#include "output/WriteEmbFile.h"
#include "report/SewingReport.h"
#include "settings/FabricCount.h"
#include "stitches/SewingOptions.h"

namespace {

using namespace moraveen::cli;

// Both folders must already exist when given; the check runs during parsing, so a missing folder
// is a usage error before any command starts.
void AddLibraryOptions(CLI::App& command, LibraryOptions& library) {
  command.add_option("--palettes", library.palettes, "Folder of Velloran palette files (*.ctb)")
      ->check(ExistingFolder());
  command.add_option("--symbols", library.symbols, "Folder of Velloran symbol-set files (*.chr)")
      ->check(ExistingFolder());
}

// The names a format option takes: the extensions without their dot, in any case ("PES" is
// taken as "pes").
CLI::IsMember FormatName(const std::vector<std::string>& extensions) {
  std::vector<std::string> names;
  // Each extension is taken to start with its dot, which substr(1) drops: ".pes" becomes "pes".
  for (const std::string& extension : extensions) names.push_back(extension.substr(1));
  return CLI::IsMember(names, CLI::ignore_case);
}

void AddSettingOptions(CLI::App& command, SettingOverrides& settings) {
  // Beyond these ranges a value is a usage error; within them the conversion checks the rest
  // (a size of 0, a fill lower than the thread) as it does for stored settings.
  const auto millimetres = CLI::Range(0.0f, 100.0f);
  auto* width =
      command.add_option("--cross-width", settings.crossWidth, "Width of one cross in mm (above 0)")
          ->check(millimetres);
  auto* height =
      command.add_option("--cross-height", settings.crossHeight, "Height of one cross in mm (above 0)")
          ->check(millimetres);
  // --count stands for both sizes at once, so it excludes --cross-width and --cross-height: the
  // command line never gives a size two ways.
  command
      .add_option_function<double>(
          "--count",
          [&settings](double count) {
            // The same size goes to width and height, so a fabric count always gives square
            // crosses.
            settings.crossWidth = settings.crossHeight = moraveen::CrossSizeOfCount(count);
          },
          "Cross size of a fabric of N crosses per inch (14: 1.81 x 1.81 mm)")
      ->option_text("N")
      ->check(CLI::Range(1.0, 100.0))
      ->excludes(width)
      ->excludes(height);
  command.add_option("--thread", settings.thread, "Machine thread thickness in mm")
      ->check(CLI::Range(0.1f, 100.0f));
  // The two flags write the one optional setting with opposite values; with neither given it stays
  // empty and ResolveSettings keeps the settings' own choice.
  auto* cross = command.add_flag_callback(
      "--stitch-like-cross", [&settings] { settings.stitchLikeCross = true; }, "Stitch each cell as a cross");
  auto* rectangle = command.add_flag_callback(
      "--rectangle", [&settings] { settings.stitchLikeCross = false; },
      "Fill each cell with parallel passes");
  // Because they exclude each other, giving both is a usage error instead of the later flag
  // silently winning.
  cross->excludes(rectangle);
  auto* back = command.add_flag_callback(
      "--back-stitches", [&settings] { settings.backStitches = true; }, "Write the design's back stitches");
  auto* noBack = command.add_flag_callback(
      "--no-back-stitches", [&settings] { settings.backStitches = false; }, "Leave the back stitches out");
  // As with cross and rectangle, giving both back-stitch flags is a usage error rather than
  // letting the later one win.
  back->excludes(noBack);
  // A file given here must read strictly; without it ResolveSettings falls back to the stored
  // settings and then to the defaults.
  command.add_option("--settings", settings.settingsFile,
                     "Settings file to start from: one JSON object (default: the window's stored settings)");
}

// The hoop text is parsed twice: the check turns a parse error into CLI11's validation message,
// and the option function, run only after the check passed, stores the parsed hoop.
void AddHoopOptions(CLI::App& command, ConvertOptions& convert) {
  command
      .add_option_function<std::string>(
          "--hoop", [&convert](const std::string& text) { convert.hoop.hoop = moraveen::ParseHoop(text); },
          "Hoop WIDTHxHEIGHT in mm, e.g. 200x300 (default: the format's own)")
      ->check([](const std::string& text) {
        try {
          // The parsed value is discarded here; an empty string tells CLI11 the text is valid.
          moraveen::ParseHoop(text);
          return std::string();
        } catch (const std::exception& e) {
          return std::string(e.what());
        }
      });
  command.add_flag("--rotate", convert.hoop.rotate,
                   "Turn a design by 90 degrees when only that way it fits the hoop");
  auto* split =
      command.add_flag("--split", convert.hoop.split,
                       "Write parts NAME-<i>of<n> that each fit the hoop instead of the whole design");
  // --no-marks only changes how --split writes its parts, so it needs --split and is a usage error
  // on its own.
  command
      .add_flag_callback(
          "--no-marks", [&convert] { convert.hoop.marks = false; },
          "Sew the parts of --split without alignment marks")
      ->needs(split);
  command.add_flag("--json", convert.json,
                   "Print one JSON array describing the written files instead of lines");
}

void AddJobsOption(CLI::App& command, ConvertOptions& convert) {
  // hardware_concurrency may report 0 when the count is unknown, so the default is at least one
  // job.
  convert.jobs = std::max(1u, std::thread::hardware_concurrency());
  command
      .add_option("-j,--jobs", convert.jobs,
                  "Designs to convert at once; output as one after the other (default: the number of cores)")
      ->option_text("N")
      ->check([](const std::string& text) {
        unsigned jobs = 0;
        const char* end = text.data() + text.size();
        // The whole text must be a number: "4x" stops before its end and is refused, "0" fails the
        // jobs >= 1 test, and a value past unsigned's range comes back as an error code.
        const auto [stop, error] = std::from_chars(text.data(), end, jobs);
        if (error == std::errc() && stop == end && jobs >= 1) return std::string();
        return "the number of designs to convert at once is a whole number from 1 on, not " + text;
      });
}

void AddSewingOptions(CLI::App& command, moraveen::SewingOptions& sewing) {
  command.add_flag("--optimize-order", sewing.optimizeOrder,
                   "Sew each colour's connected cells as runs, in an order with few, short jumps");
  command.add_flag("--lock-stitches", sewing.lockStitches,
                   "Lock the thread with short stitches at the start and end of every run");
  command.add_option("--trim-jumps", sewing.trimJumpsMm, "Trim before every jump longer than MM mm")
      ->option_text("MM")
      ->check(CLI::Range(0.0, 1000.0));
  // The choices are built from kStitchStyleNames, so a style added to that table is accepted here
  // without further change.
  std::vector<std::string> styles;
  for (const auto& entry : moraveen::kStitchStyleNames) styles.emplace_back(entry.name);
  command
      .add_option_function<std::string>(
          "--style", [&sewing](const std::string& name) { sewing.style = *moraveen::StitchStyleNamed(name); },
          "How each cell is sewn: as-set (the settings' cross or rectangle), cross, cross-hand, upright, "
          "double or half")
      ->option_text("NAME")
      ->check(CLI::IsMember(styles));
  command
      .add_option("--passes", sewing.passes,
                  "Passes of every leg: 2 or 4 for cross, upright and double, "
                  "1 or 2 for cross-hand and half (default: 2)")
      ->option_text("N")
      ->check(CLI::Range(1, 4));
  command
      .add_option_function<std::string>(
          "--top-leg",
          [&sewing](const std::string& leg) {
            // The check admits only "/" and "\", so anything that is not "/" here is the
            // backslash.
            sewing.topLeg = leg == "/" ? moraveen::TopLeg::Slash : moraveen::TopLeg::Backslash;
          },
          "The leg sewn last in every cross, so it lies on top: / (default) or \\")
      ->option_text("/|\\")
      ->check(CLI::IsMember({"/", "\\"}));
  command.add_flag("--all-stitches", sewing.allStitches, "Sew quarter stitches, French knots and rhodes too");
}

// The passes a style takes, once the whole command line is known.
void CheckPasses(const moraveen::SewingOptions& sewing) {
  // Thrown as a CLI11 validation error, a bad combination leaves main through the same path as any
  // parse error, with status 2.
  if (const std::optional<std::string> problem = moraveen::PassesProblem(sewing))
    throw CLI::ValidationError("--passes", *problem);
}

}  // namespace

int main(int argc, char** argv) {
  // Must run before the arguments are parsed: on Windows it replaces argc and argv with the UTF-8
  // ones.
  UseUtf8Arguments(argc, argv);
  CLI::App app{"Moraveen: convert Velloran cross-stitch designs into machine-embroidery files."};
  // --version ends parsing with a CLI11 result: app.exit prints the line and returns 0, which main
  // passes on.
  app.set_version_flag("--version", std::string("moraveen-cli ") + MORAVEEN_VERSION);
  // Exactly one subcommand is required, so at most one of the parsed() tests below can hold.
  app.require_subcommand(1);
  // The same options everywhere: on Windows too, a name that starts with '/' is a file, not an option.
  app.allow_windows_style_options(false);

  InfoOptions info;
  auto* infoCommand = app.add_subcommand("info", "Print what the program sees in a design, as JSON");
  // info takes one design and the library folders only: no settings or sewing options.
  infoCommand->add_option("DESIGN", info.design, "Design file (*.xkv, *.xkvp)")->required();
  AddLibraryOptions(*infoCommand, info.library);

  ConvertOptions convert;
  auto* convertCommand = app.add_subcommand("convert", "Convert designs into embroidery files");
  convertCommand->add_option("DESIGN", convert.designs, "Design or embroidery files")->required();
  auto* output =
      convertCommand->add_option("-o,--output", convert.output, "Embroidery file to write (one design)");
  auto* format =
      convertCommand->add_option("-f,--format", convert.format, "Write DESIGN.<format> for every design")
          ->transform(FormatName(moraveen::SupportedExtensions()));
  // -d only places the files of -f, so it needs -f.
  convertCommand
      ->add_option("-d,--directory", convert.directory,
                   "Folder for the files of -f (default: beside each design)")
      ->check(ExistingFolder())
      ->needs(format);
  // -o and -f exclude each other during parsing; giving neither, or -o with several designs, is
  // checked after parsing.
  output->excludes(format);
  AddSettingOptions(*convertCommand, convert.settings);
  AddSewingOptions(*convertCommand, convert.sewing);
  AddLibraryOptions(*convertCommand, convert.library);
  AddHoopOptions(*convertCommand, convert);
  AddJobsOption(*convertCommand, convert);

  ReportOptions report;
  auto* reportCommand =
      app.add_subcommand("report", "Print what the machine will sew: stitches, size, time, colour stops");
  reportCommand->add_option("DESIGN", report.design, "Design or embroidery file")->required();
  reportCommand->add_option("-f,--format", report.format, "Format to report on (default: pes)")
      ->transform(FormatName(moraveen::ReportExtensions()));
  reportCommand
      ->add_option("--speed", report.stitchesPerMinute, "Stitches per minute the time assumes (default: 600)")
      ->check(CLI::Range(1.0, 10000.0));
  reportCommand
      ->add_option("--change-time", report.secondsPerColorChange,
                   "Seconds per colour change the time assumes (default: 30)")
      ->check(CLI::Range(0.0, 3600.0));
  reportCommand->add_flag("--json", report.json, "Print one JSON object instead of text");
  AddSettingOptions(*reportCommand, report.settings);
  AddSewingOptions(*reportCommand, report.sewing);
  AddLibraryOptions(*reportCommand, report.library);

  VerifyOptions verify;
  auto* verifyCommand = app.add_subcommand(
      "verify", "Check that an embroidery file is byte for byte the file converting a design gives");
  verifyCommand->add_option("DESIGN", verify.design, "Design file (*.xkv, *.xkvp)")->required();
  // verify takes the design first and the file second; both positionals are required.
  verifyCommand->add_option("FILE", verify.file, "Embroidery file written from it")->required();
  verifyCommand->add_flag("--stitches-only", verify.stitchesOnly,
                          "Compare only the decoded stitches and colours (for files another program wrote)");
  AddSettingOptions(*verifyCommand, verify.settings);
  AddSewingOptions(*verifyCommand, verify.sewing);
  AddLibraryOptions(*verifyCommand, verify.library);

#ifdef MORAVEEN_PREVIEW
  PreviewOptions preview;
  auto* previewCommand = app.add_subcommand("preview", "Write the preview picture of a design as PNG");
  previewCommand->add_option("DESIGN", preview.design, "Design file (*.xkv, *.xkvp)")->required();
  previewCommand->add_option("-o,--output", preview.output, "Picture to write (PNG)")->required();
  previewCommand->add_option("--scale", preview.scale, "Enlarge N times without smoothing")
      ->check(CLI::Range(1, 64));
  AddLibraryOptions(*previewCommand, preview.library);

  SimulateOptions simulate;
  auto* simulateCommand =
      app.add_subcommand("simulate", "Write the stitches the machine will sew as a PNG picture");
  simulateCommand->add_option("DESIGN", simulate.design, "Design or embroidery file")->required();
  simulateCommand->add_option("-o,--output", simulate.output, "Picture to write (PNG)")->required();
  // Unlike preview's --scale, which enlarges a picture 1 to 64 times, this is pixels per
  // millimetre and may be below 1.
  simulateCommand->add_option("--scale", simulate.scale, "Pixels per millimetre (default: 4)")
      ->check(CLI::Range(0.1, 64.0));
  simulateCommand->add_flag("--jumps", simulate.jumps, "Draw the jumps as thin dashed lines");
  AddSettingOptions(*simulateCommand, simulate.settings);
  AddSewingOptions(*simulateCommand, simulate.sewing);
  AddLibraryOptions(*simulateCommand, simulate.library);

  SheetOptions sheet;
  auto* sheetCommand =
      app.add_subcommand("sheet", "Write the thread sheet (colour stops, threads, stitch-out) as PDF");
  sheetCommand->add_option("DESIGN", sheet.design, "Design or embroidery file")->required();
  sheetCommand->add_option("-o,--output", sheet.output, "Sheet to write (PDF)")->required();
  AddSettingOptions(*sheetCommand, sheet.settings);
  AddSewingOptions(*sheetCommand, sheet.sewing);
  AddLibraryOptions(*sheetCommand, sheet.library);
#else
  // Without the preview build these commands still exist, so their names parse and are then
  // refused by RefuseDesktopOnly instead of failing as unknown commands.
  const std::vector<CLI::App*> desktopOnly = AddDesktopOnlyCommands(app);
#endif

  try {
    app.parse(argc, argv);
    if (convertCommand->parsed()) {
      // Neither output option given is checked here and raised as a validation error, so it ends
      // like any usage error with status 2.
      if (!convert.output && !convert.format) {
        throw CLI::ValidationError("convert", "give either -o OUTPUT or -f FORMAT");
      }
      // -o names a single output file, so it is accepted only with exactly one design.
      if (convert.output && convert.designs.size() != 1) {
        throw CLI::ValidationError("convert", "-o takes exactly one design; use -f for several");
      }
    }
    // The passes are checked for every command's sewing options, whether or not that command was
    // given.
    for (const auto* sewing : {&convert.sewing, &report.sewing, &verify.sewing}) CheckPasses(*sewing);
#ifdef MORAVEEN_PREVIEW
    for (const auto* sewing : {&simulate.sewing, &sheet.sewing}) CheckPasses(*sewing);
#endif
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help, the version or the error message and returns CLI11's code for it.
    const int code = app.exit(e);
    // Help and version are successes; every other parse error is a usage error.
    return code == 0 ? 0 : 2;
  }

  int status = 0;
  if (infoCommand->parsed()) {
    status = RunInfo(info, std::cout, std::cerr);
  } else if (convertCommand->parsed()) {
    status = RunConvert(convert, std::cout, std::cerr);
  } else if (reportCommand->parsed()) {
    status = RunReport(report, std::cout, std::cerr);
  } else if (verifyCommand->parsed()) {
    status = RunVerify(verify, std::cout, std::cerr);
  }
#ifdef MORAVEEN_PREVIEW
  // These are separate tests after the chain above; with exactly one subcommand parsed, only one
  // of all the Run calls happens.
  if (previewCommand->parsed()) status = RunPreview(preview, std::cout, std::cerr);
  if (simulateCommand->parsed()) status = RunSimulate(simulate, std::cout, std::cerr);
  if (sheetCommand->parsed()) status = RunSheet(sheet, std::cout, std::cerr);
#else
  for (const CLI::App* command : desktopOnly) {
    if (command->parsed()) status = RefuseDesktopOnly(*command, std::cerr);
  }
#endif
  // What was printed must have arrived: a full disk behind standard output is a failure.
  errno = 0;
  // errno is cleared just before, so any error number seen comes from these flushes; both the C++
  // stream and C stdio are flushed, since either may still hold output.
  if (!std::cout.flush() || std::fflush(stdout) != 0) {
    std::cerr << "moraveen-cli: standard output: cannot write"
              << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()) << '\n';
    // A failed flush overrides the command's status: output that did not arrive makes the run a
    // failure even when the command itself succeeded.
    return 1;
  }
  return status;
}
