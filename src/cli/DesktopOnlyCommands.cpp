/*
 * Registers preview, simulate and sheet as subcommands that accept any extra arguments. A build
 * that cannot draw can then refuse them with a message and status 2 instead of an unknown-command
 * error.
 */
#include "cli/DesktopOnlyCommands.h"

#include <ostream>

namespace moraveen::cli {

std::vector<CLI::App*> AddDesktopOnlyCommands(CLI::App& app) {
  std::vector<CLI::App*> commands;
  for (const char* name : {"preview", "simulate", "sheet"}) {
    CLI::App* command = app.add_subcommand(name, "Draws pictures: needs the desktop build");
    command->allow_extras();
    commands.push_back(command);
  }
  return commands;
}

int RefuseDesktopOnly(const CLI::App& command, std::ostream& err) {
  err << "moraveen-cli: " << command.get_name()
      << " draws pictures and needs the desktop build of Moraveen; this build converts designs, "
         "describes them (info) and reports on them (report)\n";
  return 2;
}

}  // namespace moraveen::cli
