// The main of the test programs. Under Wine the code pages come from the
// locale the test command gives each run; "--code-pages=<ANSI>/<OEM>" says
// which it was meant to get, and the run fails at once when it got others,
// instead of skipping the tests written for them and passing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string option = "--code-pages=";
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind(option, 0) != 0) {
      std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
      return 2;
    }
#ifdef _WIN32
    const std::string expected = argument.substr(option.size());
    const std::string actual = std::to_string(GetACP()) + "/" + std::to_string(GetOEMCP());
    if (actual != expected) {
      std::fprintf(stderr, "code pages %s (ANSI/OEM), not the %s this run was meant to test\n",
                   actual.c_str(), expected.c_str());
      return 1;
    }
    std::printf("code pages %s (ANSI/OEM), as meant\n", actual.c_str());
#endif
  }
  return RUN_ALL_TESTS();
}
