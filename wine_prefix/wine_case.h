#ifndef QUILLBAX_WINE_PREFIX_WINE_CASE_H_
#define QUILLBAX_WINE_PREFIX_WINE_CASE_H_

namespace quillbax::wine {

// One UTF-16 unit in upper or lower case exactly as Wine's ntdll folds it, by the table taken
// from Wine itself (tools/make-case-table). Not Unicode's own mappings: Wine leaves final
// sigma, sharp s, the Turkish i's and the Kelvin sign alone, among others.
char16_t WineUpper(char16_t unit);
char16_t WineLower(char16_t unit);

}  // namespace quillbax::wine

#endif  // QUILLBAX_WINE_PREFIX_WINE_CASE_H_
