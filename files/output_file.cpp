#include "files/output_file.h"

#include "files/errors.h"
#include "files/output_set.h"
#include "platform/file_system.h"

namespace brennholtzgate {
namespace {

void writeBytes(std::ofstream& out, std::string_view bytes) {
  // After a failed write the file is lost anyway: nothing more is written,
  // and closeOutput reports the failure.
  const auto size = static_cast<std::streamsize>(bytes.size());
  if (size > 0 && !out.bad() && out.rdbuf()->sputn(bytes.data(), size) != size) {
    out.setstate(std::ios::badbit);
  }
}

}  // namespace

bad_open openFailure(const std::string& path) {
  // Without a manifest that asks for longer paths, the system's calls take
  // a path of at most 259 characters (MAX_PATH with its NUL).
  constexpr std::size_t longestPath = 259;
  if (pathKind(path) == PathKind::directory) return bad_open(path, "a folder has this name");
  if (path.size() > longestPath) {
    return bad_open(path, "longer than " + std::to_string(longestPath) + " characters");
  }
  return bad_open(path);
}

void openOutput(OutputSet& set, std::ofstream& out, OutputBuffer& buffer, const std::string& path) {
  // The old file is checked before its new file is written, so that a file
  // that may not be replaced stops the run before any generated file changes.
  if (!mayBeReplaced(path)) throw openFailure(path);
  const std::string newFile = createNewFileFor(set, path);
  // Our blocks are the buffering: the stream passes them straight on.
  // libstdc++ takes this only before the open, MSVC's library only after it,
  // before the first write: it is asked at both points, and each library
  // ignores the request it does not take.
  out.rdbuf()->pubsetbuf(nullptr, 0);
  // The file was created new for this run: opened as it is, never created
  // or truncated here.
  out.open(newFile, std::ios::in | std::ios::out | std::ios::binary);
  if (!out.is_open()) throw bad_open(path);
  out.rdbuf()->pubsetbuf(nullptr, 0);
  if (!buffer.block) buffer.block.reset(new char[outputBlockSize]);
  buffer.used = 0;
}

void writeBlock(std::ofstream& out, OutputBuffer& buffer) {
  writeBytes(out, std::string_view(buffer.block.get(), buffer.used));
  buffer.used = 0;
}

void writeLongLine(std::ofstream& out, std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) writeBytes(out, piece);
  writeBytes(out, "\r\n");
}

void closeOutput(std::ofstream& out, OutputBuffer& buffer, const std::string& path) {
  writeBlock(out, buffer);
  const bool written = !out.bad() && out.rdbuf()->pubsync() == 0;
  out.close();
  if (!written || out.fail()) throw bad_write(path);
}

}  // namespace brennholtzgate
