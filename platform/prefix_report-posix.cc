#include "platform/prefix_report-posix.h"

#include <cstdio>
#include <optional>

#include "patch/game_location.h"
#include "patch/game_path.h"
#include "patch/patcher.h"
#include "platform/command_line-posix.h"
#include "platform/registry-posix.h"
#include "platform/target_file-posix.h"
#include "wine_prefix/utf8.h"
#include "wine_prefix/wine_path.h"

namespace quillbax {
namespace {

// `text` for a terminal: control characters (from a settings file or a hive, they could move
// the cursor or change colours) as \xNN.
std::string Shown(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

// `text` quoted for a POSIX shell.
std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// What a patch would find in `prefix`, in a few lines, each starting with `indent`.
std::string PrefixState(const std::string& prefix, const char* indent) {
  WinePrefixRegistry registry(prefix);
  GamePath path;
  if (const std::optional<Outcome> failure = LocateGame(registry, path)) {
    if (*failure == Outcome::kNotRegistered) {
      return std::string(indent) + "not registered: " + Shown(registry.problem()) + "\n";
    }
    return std::string(indent) + "registered, but the App Paths entry names no file\n";
  }
  const std::optional<std::string> windows_path = Utf16ToUtf8(path.view());
  std::string text = std::string(indent) + "registered: " +
                     (windows_path ? Shown(*windows_path) : "(not valid Unicode)") + "\n";
  std::string why;
  const std::optional<std::string> host = wine::ResolveWinePath(prefix, path.view(), &why);
  if (!host) return text + indent + "no file Wine would run: " + Shown(why) + "\n";
  text += std::string(indent) + "Wine runs: " + Shown(*host) + "\n";
  WineTargetFile file(prefix, WineTargetFile::Access::kReadOnly);
  switch (InspectTarget(file, path)) {
    case TargetState::kNotOpenable:
      return text + indent + "state: cannot be patched now: " + Shown(file.problem()) + "\n";
    case TargetState::kUnsupported:
      return text + indent + "state: not a supported version of the game\n";
    case TargetState::kNotPatched:
      return text + indent + "state: not patched yet\n";
    case TargetState::kPatched:
      return text + indent + "state: already patched\n";
  }
  return text;
}

}  // namespace

bool HoldsTheGame(const std::string& prefix) {
  WinePrefixRegistry registry(prefix);
  return registry.OpenMachineKey(kRegistrationKey);
}

void ReportFoundPrefix(const launchers::FoundPrefix& prefix) {
  std::fprintf(stderr, "quillbax_ptch: the game is in the Wine prefix %s (%s)\n",
               Shown(prefix.folder).c_str(), prefix.launcher.c_str());
}

int ReportSeveralPrefixes(const std::vector<launchers::FoundPrefix>& several) {
  std::fprintf(stderr,
               "quillbax_ptch: the game is registered in %zu Wine prefixes; nothing was changed.\n"
               "Pick the one to patch:\n",
               several.size());
  for (const launchers::FoundPrefix& prefix : several) {
    std::fprintf(stderr, "  quillbax_ptch --prefix %s    # %s\n",
                 Shown(ShellQuoted(prefix.folder)).c_str(), prefix.launcher.c_str());
  }
  return kUsageExitStatus;  // the command needs to say more
}

int ListPrefixes(const launchers::PrefixSources& sources) {
  std::string text;
  if (sources.wine_prefix) {
    text += "WINEPREFIX names " + Shown(*sources.wine_prefix) +
            ": without --prefix, the game is patched there and nowhere is searched.\n";
    if (sources.wine_prefix->starts_with("/")) text += PrefixState(*sources.wine_prefix, "  ");
    text += "\n";
  }
  if (!sources.user_folders) {
    text += "No home folder: nowhere to search.\n";
  } else {
    const launchers::PrefixSearch search = launchers::FindLauncherPrefixes(*sources.user_folders);
    text += "Places looked in:\n";
    for (const launchers::PlaceLookedIn& place : search.looked_in) {
      text += "  " + place.launcher + ": " + Shown(place.place) + "\n";
    }
    text += "\nWine prefixes found: " + std::to_string(search.prefixes.size()) + "\n";
    std::size_t holding = 0;
    for (const launchers::FoundPrefix& prefix : search.prefixes) {
      text += "  " + Shown(prefix.folder) + " (" + prefix.launcher + ")\n";
      text += PrefixState(prefix.folder, "    ");
      if (HoldsTheGame(prefix.folder)) ++holding;
    }
    text += "\nPrefixes that hold the game: " + std::to_string(holding) + "\n";
  }
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::perror("quillbax_ptch: the list could not be written");
    return 1;
  }
  return 0;
}

}  // namespace quillbax
