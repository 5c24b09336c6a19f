#include <exception>
#include <string>

#include "driver/driver_errors.h"
#include "driver/run.h"
#include "files/errors.h"
#include "platform/console.h"

// The entry point: any error ends the run with one "Error: " line and status
// 2, never with a crash dialog. The wide one, so that the arguments come as
// the system holds them, split by the C runtime's own rules, and a name the
// ANSI code page cannot hold is seen as such instead of as a best-fit copy.
int wmain(int argc, wchar_t* argv[]) {
  using brennholtzgate::errorLine;
  using brennholtzgate::printLine;
  brennholtzgate::prepareConsoleOutput();
  try {
    return brennholtzgate::runBrennholtzgate(argc, argv);
  } catch (const brennholtzgate::bad_program_path& error) {
    brennholtzgate::printLineNaming(std::string("Error: ") + error.what() + ": ", error.path(),
                                    error.widePath());
  } catch (const brennholtzgate::exception& error) {
    printLine(errorLine(error));
  } catch (const std::exception& error) {
    printLine(std::string("Error: ") + error.what());
  }
  return 2;
}
