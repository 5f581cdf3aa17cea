// The program: WinMain lives in vumo_logic (so tests can run it); the process entry that starts the
// host and calls it comes from win32_winmain.
