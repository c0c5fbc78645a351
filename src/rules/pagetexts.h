#pragma once

#include <string_view>

namespace rimo {

// What a page shows where a desktop's window system would show its own: the
// buttons of the message boxes and a window's close box, in the window
// system's language as the desktop front-ends show them, and the line left
// when the program has ended, with the way to start it again.
inline constexpr std::string_view OkText = "OK";
inline constexpr std::string_view CancelText = "Cancel";
inline constexpr std::string_view CloseText = "Close";
inline constexpr std::string_view ProgramEndedText = "Гру завершено.";
// A page has neither Alt+Tab nor Alt+F4: the keys that go to the other window
// and close this one, as a page offers them to assistive technology
// (aria-keyshortcuts), and as a window's description says them.
inline constexpr std::string_view OtherWindowKeys = "F6 Shift+F6";
inline constexpr std::string_view CloseWindowKeys = "Shift+F4";
inline constexpr std::string_view WindowKeysText = "Інше вікно: F6. Закрити вікно: Shift+F4.";
// What a search engine or a link's preview says of the page.
inline constexpr std::string_view PageDescription =
    "Гра Рімо: гра для двох гравців за одним комп’ютером. Гравці по черзі забирають предмети з купки.";
inline constexpr std::string_view StartAgainText = "Почати знову";

} // namespace rimo
