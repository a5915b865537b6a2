#pragma once

#include <cstdio>
#include <string>

// A path as a fake mount table (/proc/self/mountinfo) writes it: blanks, tabs, newlines and
// backslashes as octal escapes. A test folder's path may hold any of them.
inline std::string mountTableText(const std::string& path)
{
    std::string text;
    for (char c : path)
    {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
        {
            char escape[5];
            std::snprintf(escape, sizeof(escape), "\\%03o", static_cast<unsigned char>(c));
            text += escape;
        }
        else
            text += c;
    }
    return text;
}
