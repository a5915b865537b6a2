#pragma once

#include <fstream>
#include <map>
#include <string>

// A reader of INI text written for the tests, so that files are checked without QSettings:
// "[section]" lines and "key=value" lines, keys taken verbatim (backslashes included).
namespace IniText
{

typedef std::map<std::string, std::map<std::string, std::string>> Sections;

inline std::string Trimmed(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
    {
        return std::string();
    }
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

inline Sections Read(const std::string& path)
{
    Sections sections;
    std::ifstream file(path);
    std::string section;
    for (std::string line; std::getline(file, line);)
    {
        line = Trimmed(line);
        if (line.empty() || line[0] == ';')
        {
            continue;
        }
        if (line.front() == '[' && line.back() == ']')
        {
            section = line.substr(1, line.size() - 2);
            sections[section];
            continue;
        }
        const auto equals = line.find('=');
        if (equals != std::string::npos)
        {
            sections[section][Trimmed(line.substr(0, equals))] = Trimmed(line.substr(equals + 1));
        }
    }
    return sections;
}

} // namespace IniText
