#pragma once

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

// Sets the global C and C++ locales to one that writes a decimal comma (as
// desktop toolkits do from the environment) while it lives; available() is false
// when the system lacks such a locale (scripts/install-deps generates it).
class DecimalCommaLocale
{
public:
    DecimalCommaLocale() : mPreviousC(std::setlocale(LC_ALL, nullptr))
    {
        for (char const* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        {
            try
            {
                std::locale::global(std::locale(name));
            }
            catch (std::runtime_error const&)
            {
                continue;
            }
            std::setlocale(LC_ALL, name);
            mAvailable = true;
            return;
        }
    }
    ~DecimalCommaLocale()
    {
        std::locale::global(mPreviousCxx);
        std::setlocale(LC_ALL, mPreviousC.c_str());
    }
    DecimalCommaLocale(DecimalCommaLocale const&) = delete;
    DecimalCommaLocale& operator=(DecimalCommaLocale const&) = delete;

    bool available() const { return mAvailable; }

private:
    std::string mPreviousC;
    std::locale mPreviousCxx;
    bool mAvailable = false;
};
