#pragma once

// Positions in the array of results that ProgramLogin puts in place of the caller's empty array
// (lower bound 0). The server writes all of them; a client reads the optional last two only when
// the array's high bound reaches them.
namespace LoginResults {
inline constexpr int engine = 0;          // text: "SQLITE" or "PG"
inline constexpr int databaseName = 1;    // text
inline constexpr int databaseServer = 2;  // text
inline constexpr int blockMessage = 3;    // text shown when access is blocked
inline constexpr int blocked = 4;         // Boolean
inline constexpr int reserved = 5;        // Boolean; clients ignore it
inline constexpr int hasCompanies = 6;    // Boolean; 7 to 13 matter only when it is true
inline constexpr int companyCodes = 7;    // comma text
inline constexpr int companyNames = 8;    // comma text, in the order of the codes
inline constexpr int serverVersion = 9;   // text
inline constexpr int serverDate = 10;     // text
inline constexpr int permissions = 11;    // text: company code, type letter, flags
inline constexpr int unused = 12;         // integer
inline constexpr int shortDateFormat = 13; // text
inline constexpr int threadCount = 14;    // 16-bit integer, optional
inline constexpr int trace = 15;          // Boolean, optional
inline constexpr int count = 16;
} // namespace LoginResults
