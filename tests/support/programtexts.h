// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// What the program shows, word for word: the one place the C++ suites take
// its texts from, so that a change of wording is made here and in the program
// alone. Standard C++ only, for the core's suites and the fuzzer as well.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace programtexts {

// The age line, years and days between its three parts, and what it says before the first birthday.
inline constexpr std::string_view AgeLineBeforeYears = "Hai anni ";
inline constexpr std::string_view AgeLineBetween = " e ";
inline constexpr std::string_view AgeLineAfterDays = " giorni";
inline constexpr std::string_view NotYetAYear = "Non hai ancora un anno !...";

inline std::string AgeLine(long long years, long long days)
{
    std::string line(AgeLineBeforeYears);
    line += std::to_string(years);
    line += AgeLineBetween;
    line += std::to_string(days);
    line += AgeLineAfterDays;
    return line;
}

// The headings, each beside what it names.
inline constexpr std::string_view EntryHeading = "La tua data di nascita : "; // Label2
inline constexpr std::string_view AgeLineHeading = "La tua età  :"; // Label7
inline constexpr std::string_view DaysHeading = "La tua età in giorni :"; // Label1
inline constexpr std::string_view HoursHeading = "La tua età in ore :"; // Label3

// The entry's tooltip, and the status line before the day it counts up to.
inline constexpr std::string_view EntryHint = "Inserire la data di nascita con separtore /";
inline constexpr std::string_view StatusBeforeDay = " Abbiamo Calcolato fino al: ";

// The boxes: the empty entry's message, the error box's lines (one below the
// other, however the program joins them) and the close question.
inline constexpr std::string_view EmptyEntry = "Inserire la data di nascita con separatore / !";
inline constexpr std::array<std::string_view, 3> ErrorLines{"ERRORE: ", " La dta di nascita va scritta correttamente",
                                                            " GG/MM/AAAA  esempio  03/11/2007"};
inline constexpr std::string_view CloseQuestion = "Termino ora? ?";

// The titles of the windows and of the boxes.
inline constexpr std::string_view MainCaption = "    Vorlenta    ";
inline constexpr std::string_view AboutTitle = "Informazione";
inline constexpr std::string_view ErrorTitle = "Error";
inline constexpr std::string_view ConfirmTitle = "Confirm";

// The About box's labels.
inline constexpr std::string_view ProductName = "Morvanti";
inline constexpr std::string_view Version = "di età in...";
inline constexpr std::string_view AboutLabel2 = "Giorni e Ore";
inline constexpr std::string_view Comments = "28/02/2007";

} // namespace programtexts
