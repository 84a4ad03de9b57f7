/*
 * The entry point of the Windows DLL. The library keeps no state that needs
 * setting up or tearing down, so loading it runs nothing: no C runtime
 * startup, which would allocate its tables of exit handlers on load.
 */
#include <windows.h>

BOOL WINAPI tessaly_dll_entry(HINSTANCE instance, DWORD reason, LPVOID reserved);

BOOL WINAPI tessaly_dll_entry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return TRUE;
}
