#include "patch/game_path.h"

namespace quillbax {

bool GamePath::Assign(std::u16string_view text) {
  return AssignUnits(text.size(), [text](std::size_t i) { return text[i]; });
}

}  // namespace quillbax
