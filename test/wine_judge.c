/* Asks the Wine it runs under what it does, for the tests of the Linux program, which must do
 * the same without Wine. Prints UTF-8 on standard output.
 *
 *   wine_judge case-table        each UTF-16 unit whose upper or lower case differs from it:
 *                                "unit upper lower", four hex digits each, as ntdll folds it
 *                                (RtlUpcaseUnicodeChar, RtlDowncaseUnicodeChar)
 *   wine_judge open LIST         for each Windows path in the UTF-8 file LIST (one a line):
 *                                the first line of the file that opening it reads, or "-"
 *   wine_judge short LIST        for each path in LIST: GetShortPathNameW's answer, or "-"
 *   wine_judge link KEY TARGET   makes HKLM\KEY (the 64-bit view; deleted first, with all below
 *                                it) a registry link to HKLM\TARGET, which it creates
 *   wine_judge key-case KEY      which key names Wine's server takes for the same: creates a
 *                                subkey of HKLM\KEY (deleted first, and after) named by each
 *                                UTF-16 unit in turn, and for each unit that opened an earlier
 *                                one prints "unit earlier", four hex digits each
 *   wine_judge values KEY COUNT  sets COUNT string values, named v00001 on, on HKLM\KEY (the
 *                                64-bit view), which it creates
 */
#include <windows.h>

#include <stdio.h>
#include <string.h>

typedef WCHAR(WINAPI* CaseFn)(WCHAR);

static void put(const char* text, DWORD size) {
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, size, &written, NULL);
}

static void put_wide(const WCHAR* text, int length) {
  char utf8[4 * MAX_PATH * 4];
  int n = WideCharToMultiByte(CP_UTF8, 0, text, length, utf8, sizeof utf8, NULL, NULL);
  put(utf8, (DWORD)n);
}

static int case_table(void) {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  CaseFn upper = (CaseFn)(void (*)(void))GetProcAddress(ntdll, "RtlUpcaseUnicodeChar");
  CaseFn lower = (CaseFn)(void (*)(void))GetProcAddress(ntdll, "RtlDowncaseUnicodeChar");
  if (!upper || !lower) return 2;
  for (unsigned unit = 0; unit < 0x10000; ++unit) {
    WCHAR u = upper((WCHAR)unit), l = lower((WCHAR)unit);
    if (u != unit || l != unit) {
      char line[32];
      int n = snprintf(line, sizeof line, "%04X %04X %04X\n", unit, u, l);
      put(line, (DWORD)n);
    }
  }
  return 0;
}

/* Calls `answer` for each line of the UTF-8 file `list`. */
static int each_path(const WCHAR* list, void (*answer)(const WCHAR* path)) {
  static char text[1 << 20];
  static WCHAR path[32768];
  HANDLE file = CreateFileW(list, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  DWORD size = 0;
  if (file == INVALID_HANDLE_VALUE || !ReadFile(file, text, sizeof text - 1, &size, NULL)) return 2;
  CloseHandle(file);
  text[size] = 0;
  for (char* line = text; *line;) {
    char* end = strchr(line, '\n');
    int length = end ? (int)(end - line) : (int)strlen(line);
    int n = MultiByteToWideChar(CP_UTF8, 0, line, length, path, 32767);
    path[n] = 0;
    answer(path);
    put("\n", 1);
    line += length + (end ? 1 : 0);
  }
  return 0;
}

static void open_answer(const WCHAR* path) {
  char first[256];
  DWORD got = 0;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE || !ReadFile(file, first, sizeof first, &got, NULL) ||
      GetFileType(file) != FILE_TYPE_DISK) {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    put("-", 1);
    return;
  }
  CloseHandle(file);
  DWORD length = 0;
  while (length < got && first[length] != '\n') ++length;
  put(first, length);
}

static void short_answer(const WCHAR* path) {
  static WCHAR short_path[32768];
  DWORD n = GetShortPathNameW(path, short_path, 32768);
  if (n == 0 || n >= 32768) {
    put("-", 1);
    return;
  }
  put_wide(short_path, (int)n);
}

static int link(const WCHAR* key, const WCHAR* target) {
  static WCHAR full[1024] = L"\\Registry\\Machine\\";
  HKEY made;
  DWORD ignored;
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, key);
  RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY, 0);
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, target, 0, NULL, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                      NULL, &made, &ignored)) {
    return 2;
  }
  RegCloseKey(made);
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, NULL, REG_OPTION_CREATE_LINK,
                      KEY_ALL_ACCESS | KEY_CREATE_LINK | KEY_WOW64_64KEY, NULL, &made, &ignored)) {
    return 3;
  }
  wcscat(full, target);
  LONG set = RegSetValueExW(made, L"SymbolicLinkValue", 0, REG_LINK, (const BYTE*)full,
                            (DWORD)(wcslen(full) * sizeof(WCHAR)));
  RegCloseKey(made);
  return set ? 4 : 0;
}

static int values(const WCHAR* key, int count) {
  static const WCHAR text[] = L"one of many values, each a line of the hive as Wine writes it";
  HKEY made;
  DWORD ignored;
  LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, NULL, 0,
                                KEY_ALL_ACCESS | KEY_WOW64_64KEY, NULL, &made, &ignored);
  if (status) return 2;
  for (int i = 1; i <= count && !status; ++i) {
    WCHAR name[16];
    _snwprintf(name, 16, L"v%05d", i);
    status = RegSetValueExW(made, name, 0, REG_SZ, (const BYTE*)text, sizeof text);
  }
  RegCloseKey(made);
  return status ? 3 : 0;
}

typedef LONG(WINAPI* QueryKeyFn)(HKEY, int, void*, ULONG, ULONG*);
typedef LONG(WINAPI* DeleteKeyFn)(HKEY);

static int key_case(const WCHAR* key) {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  QueryKeyFn query = (QueryKeyFn)(void (*)(void))GetProcAddress(ntdll, "NtQueryKey");
  DeleteKeyFn delete_key = (DeleteKeyFn)(void (*)(void))GetProcAddress(ntdll, "NtDeleteKey");
  /* The keys it made, deleted at the end through these handles, newest first: one call to the
   * server each, where RegDeleteTreeW takes half a minute for them all, and deleting from the end
   * of the server's sorted array of subkeys moves none of the others. */
  static HKEY made_keys[0x10000];
  unsigned made_count = 0;
  HKEY parent;
  DWORD disposition;
  if (!query || !delete_key) return 2;
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, key);
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &parent,
                      &disposition)) {
    return 3;
  }
  for (unsigned unit = 1; unit < 0x10000; ++unit) {
    WCHAR name[2] = {(WCHAR)unit, 0};
    HKEY made;
    if (unit == '\\') continue;
    if (RegCreateKeyExW(parent, name, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &made, &disposition)) {
      continue;
    }
    if (disposition == REG_OPENED_EXISTING_KEY) {
      /* KEY_BASIC_INFORMATION: write time, title index, name length, name. */
      static BYTE info[64];
      ULONG got = 0;
      if (!query(made, 0, info, sizeof info, &got)) {
        char line[32];
        int n = snprintf(line, sizeof line, "%04X %04X\n", unit, *(const WCHAR*)(info + 16));
        put(line, (DWORD)n);
      }
    }
    if (disposition == REG_CREATED_NEW_KEY) {
      made_keys[made_count++] = made;
    } else {
      RegCloseKey(made);
    }
  }
  while (made_count > 0) {
    HKEY made = made_keys[--made_count];
    delete_key(made);
    RegCloseKey(made);
  }
  RegCloseKey(parent);
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, key);
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, key);
  return 0;
}

int wmain(int argc, WCHAR** argv) {
  if (argc == 2 && !wcscmp(argv[1], L"case-table")) return case_table();
  if (argc == 3 && !wcscmp(argv[1], L"open")) return each_path(argv[2], open_answer);
  if (argc == 3 && !wcscmp(argv[1], L"short")) return each_path(argv[2], short_answer);
  if (argc == 4 && !wcscmp(argv[1], L"link")) return link(argv[2], argv[3]);
  if (argc == 3 && !wcscmp(argv[1], L"key-case")) return key_case(argv[2]);
  if (argc == 4 && !wcscmp(argv[1], L"values")) return values(argv[2], _wtoi(argv[3]));
  return 64;
}
