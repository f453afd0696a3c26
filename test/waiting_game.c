/* A stand-in for the running game: a Windows program that says it has started, then runs until
 * the file C:\keep-running is gone. */
#include <windows.h>

int main(void) {
  HANDLE started = CreateFileA("C:\\game-started", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, NULL);
  if (started != INVALID_HANDLE_VALUE) CloseHandle(started);
  while (GetFileAttributesA("C:\\keep-running") != INVALID_FILE_ATTRIBUTES) Sleep(50);
  return 0;
}
