#pragma once

#include <map>
#include <string>

namespace VyxCore
{

// Table from the values of one enumeration to UTF-8 texts, ordered by value. Each table is a
// derived class with one static instance filled by its constructor at static initialisation.
template <typename E>
class EnumStrings
{
public:
    typedef std::map<E, std::string> Map;

    // Stores the text for the value, replacing an earlier text.
    void Add(E value, const std::string& text) { mTexts[value] = text; }

    // The stored text, or an empty text for a value without one.
    std::string Text(E value) const
    {
        typename Map::const_iterator it = mTexts.find(value);
        return it == mTexts.end() ? std::string() : it->second;
    }

    // The smallest value whose text equals the given one exactly, else the default.
    E TextToEnum(const std::string& text, E defaultValue) const
    {
        for (typename Map::const_iterator it = mTexts.begin(); it != mTexts.end(); ++it)
        {
            if (it->second == text)
            {
                return it->first;
            }
        }
        return defaultValue;
    }

    bool Contains(E value) const { return mTexts.find(value) != mTexts.end(); }
    const Map& Texts() const { return mTexts; }

private:
    Map mTexts;
};

} // namespace VyxCore
