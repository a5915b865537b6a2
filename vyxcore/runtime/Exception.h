#pragma once

#include <stdexcept>
#include <string>

// Exceptions of the library and handlers meant for the standard library's hooks
// (std::set_terminate, std::set_new_handler). Nothing here installs them.
namespace Exception
{

class file_error : public std::runtime_error
{
public:
    file_error(const std::string& fileName, const std::string& message);
    ~file_error() override;
    const char* what() const noexcept override;

protected:
    std::string mFileName;
    std::string mMessage;
};

// "Unable to open <file>"
class file_open_error : public file_error
{
public:
    explicit file_open_error(const std::string& fileName);
};

// "Unable to read <file>"
class file_read_error : public file_error
{
public:
    explicit file_read_error(const std::string& fileName);
};

// "Unable to handle the file format <format> <bits> bit." (the file name is kept, not shown)
class file_format_error : public file_error
{
public:
    file_format_error(const std::string& fileName, const std::string& format, const std::string& bits);
};

// "Error generating the filename <name>"
class file_name_generation_error : public file_error
{
public:
    explicit file_name_generation_error(const std::string& fileName);
};

class pointer_error : public std::runtime_error
{
public:
    explicit pointer_error(const std::string& message);
    ~pointer_error() override;
    const char* what() const noexcept override;

protected:
    std::string mMessage;
};

// "Invalid pointer"
class pointer_invalid_error : public pointer_error
{
public:
    pointer_invalid_error();
};

// Prints "Uncaught exception!" to standard output and ends the process with code 1 without
// running static destructors, which other threads may still be using.
[[noreturn]] void terminate();
// Prints "Unexpected exception!" to standard output, then throws std::runtime_error. Kept as a
// plain function: C++17 has no unexpected handler to install it as.
[[noreturn]] void unexpected();
// Prints its text to standard error and aborts.
[[noreturn]] void new_handler();

} // namespace Exception
