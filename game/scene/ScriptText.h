#pragma once

#include <string>

// The lexical rules of the scene script language. Scripts have no tokenizer of their own: these
// functions cut them into commands, arguments and blocks, and normalise script text when a scene
// description is read. All are pure; every input (unbalanced braces, empty text, missing
// parentheses) is valid. White space in scripts is space and tab only.

// Decimal text of n.
std::string itoa(int n);

// True when s is not empty and consists of decimal digits and ASCII punctuation only ("-1.5", "...").
bool isFloat(const std::string& s);

// Every line feed, tab and carriage return becomes one space.
std::string replaceTabs(const std::string& s);

// Every occurrence of `from` replaced by `to`, searching left to right; inserted text is never
// searched again. An empty `from` leaves s unchanged.
std::string replaceAll(const std::string& s, const std::string& from, const std::string& to);

// The line-break tag "<br>" of localised texts becomes a line feed.
std::string replaceHTML(const std::string& s);

// s without the leading and trailing characters that occur in ws.
std::string trim(const std::string& s, const std::string& ws);

// trim(s, ws) with every inner run of ws characters replaced by fill. Scripts use
// reduce(s, " ", " \t"): the default arguments.
std::string reduce(const std::string& s, const std::string& fill = " ", const std::string& ws = " \t");

// The n-th comma-separated argument (n counts from 1), trimmed, inner white space collapsed;
// "" when there are fewer arguments or n < 1.
std::string getArgument(const std::string& args, int n);

// The text between the first "{" and the last "}" (from the start without a "{", to the end
// without a "}"); nested blocks stay inside.
std::string getStringInCurlyBraces(const std::string& s);

// The text between the first "(" and the last ")", with the same rules.
std::string getStringInBraces(const std::string& s);

// The command word: the reduced text before the first "(", or s unchanged without a "(".
std::string getStringBeforeFirstBrace(const std::string& s);

// Position of the first "else" outside any curly braces (depth 0), or -1.
int findElseOutsideCurlyBraces(const std::string& s);

// The normalised script: white space collapsed, and a final ";" unless it is empty.
std::string checkScript(const std::string& s);

// Every tab, line feed and carriage return removed.
std::string removeTabs(const std::string& s);
