/*
 * Storage for the run's shared values; only cmaFile starts non-empty, with a default base name.
 */
#include "state/globals.h"

namespace brennholtzgate {

std::string qacLoc;
std::string qacWorkingLoc;
std::string cmaFile = "cmaFile";
std::deque<std::string_view> entryQueue;
std::optional<unsigned> entryByteKinds;

}  // namespace brennholtzgate
