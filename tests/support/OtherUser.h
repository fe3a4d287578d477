#pragma once

// Another local user, for tests of shared folders and private sockets. Only root can act as one:
// callers skip, saying so, when the test does not run as root.

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/TempFolder.h"

namespace moraveen::test {

// "nobody" on Debian; any uid other than root's would do.
inline constexpr uid_t kOtherUid = 65534;

inline bool CanActAsAnotherUser() { return ::geteuid() == 0; }

// How the program names the other user in its messages: "nobody (uid 65534)".
inline std::string ForeignUserName() {
  const passwd* entry = ::getpwuid(kOtherUid);
  const std::string uid = "uid " + std::to_string(kOtherUid);
  return entry != nullptr ? std::string(entry->pw_name) + " (" + uid + ")" : uid;
}

// A folder everybody may write to and only owners may rename in, as /tmp is.
inline std::filesystem::path StickySharedFolder(const TempFolder& temp) {
  const std::filesystem::path shared = temp / "shared";
  std::filesystem::create_directory(shared);
  std::filesystem::permissions(shared, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  return shared;
}

// A symbolic link at `link` to `target`, owned by the other user as if they had made it.
inline void PlantForeignLink(const std::filesystem::path& target, const std::filesystem::path& link) {
  std::filesystem::create_symlink(target, link);
  if (::lchown(link.c_str(), kOtherUid, kOtherUid) != 0)
    throw std::filesystem::filesystem_error("lchown", link, std::error_code(errno, std::generic_category()));
}

}  // namespace moraveen::test
#endif
