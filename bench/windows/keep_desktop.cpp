// Keeps Wine's desktop process running while the start-up benchmark launches one program after
// another. Wine starts that process with the first program that makes a window and ends it with
// the last, so each start would pay for it too; Windows' desktop is always there. One window,
// never shown, until the process is killed.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr, instance,
        nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
