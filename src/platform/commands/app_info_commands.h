// The application-information commands (GetAppInfo, SetAppInfo: the window's
// fields through the registers) and WinMenu.
#pragma once

struct ArgCursor;

namespace cmd {
void GetAppInfo(ArgCursor* cursor);
void SetAppInfo(ArgCursor* cursor);
void WinMenu(ArgCursor* cursor);
}  // namespace cmd
