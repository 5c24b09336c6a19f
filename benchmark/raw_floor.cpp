// The raw floor of a run under Windows or Wine: the project file read with
// ReadFile in 64 KiB blocks and the three output sizes written with WriteFile
// in 256 KiB blocks, nothing parsed, no C runtime streams, no console lines.
// No program that does the work can be faster than this.
//
//   raw_floor <project file> <output file> <bytes> [<output file> <bytes> ...]
#include <windows.h>

#include <cstdlib>
#include <vector>

namespace {

bool readThrough(const char* path) {
  const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::vector<char> block(64 * 1024);
  DWORD got = 0;
  bool read = true;
  do {
    read = ReadFile(file, block.data(), static_cast<DWORD>(block.size()), &got, nullptr) != 0;
  } while (read && got > 0);
  CloseHandle(file);
  return read;
}

bool writeOfSize(const char* path, unsigned long long size) {
  const HANDLE file =
      CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const std::vector<char> block(256 * 1024, 'x');
  bool written = true;
  while (written && size > 0) {
    const DWORD count =
        size < block.size() ? static_cast<DWORD>(size) : static_cast<DWORD>(block.size());
    DWORD done = 0;
    written = WriteFile(file, block.data(), count, &done, nullptr) != 0 && done == count;
    size -= count;
  }
  return CloseHandle(file) != 0 && written;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2 || argc % 2 != 0) return 2;
  if (!readThrough(argv[1])) return 1;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (!writeOfSize(argv[i], std::strtoull(argv[i + 1], nullptr, 10))) return 1;
  }
  return 0;
}
