// Prints the Linux program's own texts as the Markdown table docs/texts.md holds: English beside
// Russian, one row per text, "{}" where a value is filled in.
#include <cstdio>
#include <string>
#include <string_view>

#include "linux_texts/texts.h"

namespace {

std::string Cell(std::string_view text) {
  std::string cell;
  for (const char c : text) {
    if (c == '\n') {
      cell += "<br>";
    } else if (c == '|' || c == '<' || c == '>' || c == '*' || c == '_' || c == '`' || c == '[' ||
               c == ']' || c == '\\') {
      cell += '\\';
      cell += c;
    } else {
      cell += c;
    }
  }
  while (cell.size() >= 4 && cell.ends_with("<br>")) cell.resize(cell.size() - 4);
  return cell;
}

}  // namespace

int main() {
  std::printf("| English | Русский |\n|---|---|\n");
  for (const quillbax::Text* text : quillbax::texts::kAll) {
    std::printf("| %s | %s |\n", Cell(text->english).c_str(), Cell(text->russian).c_str());
  }
  return 0;
}
