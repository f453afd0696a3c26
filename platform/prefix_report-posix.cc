#include "platform/prefix_report-posix.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "patch/game_location.h"
#include "patch/game_path.h"
#include "patch/patcher.h"
#include "platform/command_line-posix.h"
#include "platform/registry-posix.h"
#include "platform/target_file-posix.h"
#include "platform/terminal_text-posix.h"
#include "platform/texts-posix.h"
#include "wine_prefix/utf8.h"
#include "wine_prefix/wine_path.h"

namespace quillbax {
namespace {

// `text` quoted for a POSIX shell.
std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// What a patch would find in a prefix: a line each, and whether the game is registered there.
struct PrefixState {
  std::string text;
  bool registered = false;
};

// Each line of it starting with `indent`; the hive is read once.
PrefixState StateOf(const std::string& prefix, const std::string& indent) {
  const auto line = [&indent](const Text& text, std::initializer_list<std::string_view> values) {
    return indent + Say(text, values) + "\n";
  };
  WinePrefixRegistry registry(prefix);
  GamePath path;
  if (const std::optional<Outcome> failure = LocateGame(registry, path)) {
    if (*failure == Outcome::kNotRegistered) {
      return {line(texts::kListNotRegistered, {Shown(registry.problem())})};
    }
    return {line(texts::kListNoPath, {}), true};
  }
  const std::optional<std::string> windows_path = Utf16ToUtf8(path.view());
  std::string text = line(texts::kListRegistered,
                          {windows_path ? Shown(*windows_path) : Say(texts::kListNotUnicode)});
  wine::PathRefusal why = wine::PathRefusal::kNoPrefix;
  const std::optional<std::string> host = wine::ResolveWinePath(prefix, path.view(), &why);
  if (!host) return {text + line(texts::kListNoFile, {Explain(why)}), true};
  text += line(texts::kListRuns, {Shown(*host)});
  WineTargetFile file(prefix, WineTargetFile::Access::kReadOnly);
  switch (InspectTarget(file, path)) {
    case TargetState::kNotOpenable:
      return {text + line(texts::kListCannotPatch, {Shown(file.problem())}), true};
    case TargetState::kUnsupported:
      return {text + line(texts::kListUnsupported, {}), true};
    case TargetState::kNotPatched:
      return {text + line(texts::kListNotPatched, {}), true};
    case TargetState::kPatched:
      return {text + line(texts::kListPatched, {}), true};
  }
  return {text, true};
}

}  // namespace

bool HoldsTheGame(const std::string& prefix) {
  WinePrefixRegistry registry(prefix);
  return registry.OpenMachineKey(kRegistrationKey);
}

std::string NoPrefixReason(const launchers::NoPrefix& none) {
  switch (none.why) {
    case launchers::NoPrefix::Why::kRelativeWinePrefix:
      return Say(texts::kRelativeWinePrefix);
    case launchers::NoPrefix::Why::kNoHome:
      return Say(texts::kNoHome);
    case launchers::NoPrefix::Why::kNotFound:
      return Say(texts::kNotFound, {launchers::PlacesLookedIn(launchers::PlacesLayout::kOneLine)});
  }
  return {};
}

void ReportFoundPrefix(const launchers::FoundPrefix& prefix) {
  SayOnStandardError(Say(texts::kFoundIn, {Shown(prefix.folder), prefix.launcher}));
}

int ReportSeveralPrefixes(const std::vector<launchers::FoundPrefix>& several) {
  SayOnStandardError(Say(texts::kSeveral, {std::to_string(several.size())}));
  for (const launchers::FoundPrefix& prefix : several) {
    std::fprintf(stderr, "  quillbax_ptch --prefix %s    # %s\n",
                 Shown(ShellQuoted(prefix.folder)).c_str(), prefix.launcher.c_str());
  }
  return kUsageExitStatus;  // the command needs to say more
}

int ListPrefixes(const launchers::PrefixSources& sources) {
  std::string text;
  if (sources.wine_prefix) {
    text += Say(texts::kListWinePrefix, {Shown(*sources.wine_prefix)}) + "\n";
    if (sources.wine_prefix->starts_with("/")) text += StateOf(*sources.wine_prefix, "  ").text;
    text += "\n";
  }
  if (!sources.user_folders) {
    text += Say(texts::kListNoHome) + "\n";
  } else {
    const launchers::PrefixSearch search = launchers::FindLauncherPrefixes(*sources.user_folders);
    text += Say(texts::kListPlaces) + "\n";
    for (const launchers::PlaceLookedIn& place : search.looked_in) {
      text += "  " + place.launcher + ": " + Shown(place.place) + "\n";
    }
    text += "\n" + Say(texts::kListFound, {std::to_string(search.prefixes.size())}) + "\n";
    std::size_t holding = 0;
    for (const launchers::FoundPrefix& prefix : search.prefixes) {
      text += "  " + Shown(prefix.folder) + " (" + prefix.launcher + ")\n";
      const PrefixState state = StateOf(prefix.folder, "    ");
      text += state.text;
      if (state.registered) ++holding;
    }
    text += "\n" + Say(texts::kListHolding, {std::to_string(holding)}) + "\n";
  }
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    SayOnStandardError(Say(texts::kListNotWritten, {std::strerror(errno)}));
    return 1;
  }
  return 0;
}

}  // namespace quillbax
