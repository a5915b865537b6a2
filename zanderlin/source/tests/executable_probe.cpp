// Prints what the running executable learns about itself, so that a test can copy this
// program to an unusual folder and compare.
#include <iostream>

#include "zanderlin/source/Application.h"
#include "zanderlin/source/Exception.h"
#include "zanderlin/source/Utilities.h"

int main()
{
    using zanderlin::Utilities::convertWideToUtf8String;
    for (auto query : {&zanderlin::Application::executablePath, &zanderlin::Application::executableName})
    {
        try
        {
            std::cout << convertWideToUtf8String(query()) << "\n";
        }
        catch (const zanderlin::Exception::Generic& error)
        {
            std::cout << "error: " << error.what() << "\n";
        }
    }
    return 0;
}
