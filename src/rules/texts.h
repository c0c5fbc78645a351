#pragma once

// The game's own texts that its windows show, in one place, so that each
// front-end shows the same bytes. What the error box says is in errorreport.h,
// what a page shows in place of a desktop's own in pagetexts.h.

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace rimo {

// The windows' captions and fixed texts.
inline constexpr std::string_view SetupCaption = "Гра Рімо";
inline constexpr std::string_view PlayCaption = "Гра Рімо продовження";
inline constexpr std::string_view PileLabelText = "Кількість предметів";
inline constexpr std::string_view LimitLabelText = "По скільки брати";
inline constexpr std::string_view StartButtonText = "Розпочати гру";
inline constexpr std::string_view LeftLabelText = "залишилось";
inline constexpr std::string_view ItemsLabelText = "предметів";
inline constexpr std::string_view FirstPlayerText = "Перший гравець";
inline constexpr std::string_view SecondPlayerText = "Другий гравець";
inline constexpr std::string_view MoveButtonText = "Граємо";
inline constexpr std::string_view CountDesignedText = "Label5";
inline constexpr std::string_view ResultDesignedText = "Label6";

// The rules, as laid out on the setup window: spaces included, each line exact.
inline constexpr std::array<std::string_view, 7> RulesLines = {
    "                 Гра Рімо . ",
    "У початковий момент в купці є N предметів. ",
    "Два гравці по черзі забирають з цієї купки",
    "     предмети (від 1 до P включно). ",
    "Переможцем вважають того, хто",
    "             примусить суперника ",
    "               зробити останній хід. ",
};

// Lines joined by `lineBreak`, with none after the last.
std::string joinLines(std::span<const std::string_view> lines, std::string_view lineBreak);

// The rules lines joined by `lineBreak`.
std::string rulesText(std::string_view lineBreak);

// The names a screen reader gives the fields: the setup window's after the
// labels beside them, the play window's, which has no label, its own.
inline constexpr std::string_view PileFieldName = PileLabelText;
inline constexpr std::string_view LimitFieldName = LimitLabelText;
inline constexpr std::string_view TakeFieldName = "Скільки взяти";

// The play window's state in words, for a screen reader: the count with what
// it counts, then whose turn it is ("залишилось 18 предметів. Другий
// гравець"); once there is a result, the result, then the count.
std::string playStatus(std::string_view count, bool firstPlayerMoves, std::string_view result);

// What Move says and shows.
inline constexpr std::string_view TakeLimitText = "брати не більше ";
inline constexpr std::string_view ImpossibleMoveText = "такий хід неможливий";
inline constexpr std::string_view FirstPlayerWonText = "гра закінчилась,вітаємо першого гравця";
inline constexpr std::string_view SecondPlayerWonText = "гра закінчилась,вітаємо другого гравця";

} // namespace rimo
