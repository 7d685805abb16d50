#pragma once

#include <string>
#include <vector>

namespace platform {
class Host;
}

inline constexpr const char* FilesToAskFileName = "files-to-ask.ini";

// The files a start was given for a game still to be asked, when the
// player put the question off (Cancel): kept in the prefix, as host paths
// (the host's bytes), so that the next start asks again, once. A place
// another user could change is never written or read (a Refusal); a
// failure names the file.
void keepFilesToAsk(const std::vector<std::string>& hostPaths, const platform::Host& host);

// The files kept so, and the file gone; none when there are none.
std::vector<std::string> takeFilesToAsk(const platform::Host& host);
