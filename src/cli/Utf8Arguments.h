#pragma once

namespace moraveen::cli {

// Makes `argv` UTF-8, as the rest of the program expects. Windows hands main() its arguments in the
// ANSI code page, which cannot carry every file name: there they are taken again from the UTF-16
// command line, with wildcards in file names expanded (the shell leaves that to the program), and
// the console is told to show UTF-8 output. Elsewhere nothing changes.
void UseUtf8Arguments(int& argc, char**& argv);

}  // namespace moraveen::cli
