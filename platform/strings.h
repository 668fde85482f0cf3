// The string table: every caption and message of the program by number.
// resources/strings.tsv holds one line per number n with the English and the
// Japanese text; it is compiled into the program. LoadResString(10000 + n)
// gives the Japanese text, LoadResString(20000 + n) the English one.
//
// Code asks for a text as LoadResString(LangOffset + n) or ResString(lang, n)
// with n written as a literal: a test reads every such number in the sources
// and checks that the table has it.
#pragma once

#include <QString>
#include <vector>

namespace platform {

inline constexpr int kLangJapanese = 10000;
inline constexpr int kLangEnglish = 20000;

// The text stored under id; an empty text (and a warning on the log) when the
// table has no such number.
QString LoadResString(int id);

// LoadResString(langOffset + n).
inline QString ResString(int langOffset, int n) { return LoadResString(langOffset + n); }

// Whether the table holds string number n (both languages).
bool HasResString(int n);

// Every string number of the table, ascending.
std::vector<int> ResStringNumbers();

// Empty when the embedded table was read without a fault; otherwise what is
// wrong with it (line number and reason).
QString StringTableError();

// Reads a table in the file's format. Lines starting with "#" and empty lines
// are skipped; every other line is: number TAB English TAB Japanese, with the
// escapes \n (line feed), \r (carriage return), \t (tab) and \\ (backslash).
struct StringEntry {
    int Number = 0;
    QString English;
    QString Japanese;
};
bool ParseStringTable(const QByteArray& data, std::vector<StringEntry>& out, QString* error);

}  // namespace platform
