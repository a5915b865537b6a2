/*
 * Builds the exception texts and holds last-resort handlers that report a failure before they
 * exit, throw or abort. Both base classes pass an empty string to std::runtime_error and return
 * their own message from what(), so catch by reference: a copy sliced to std::runtime_error loses
 * the text.
 */
#include "vyxcore/runtime/Exception.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace Exception
{

file_error::file_error(const std::string& fileName, const std::string& message)
    : std::runtime_error(std::string()), mFileName(fileName), mMessage(message)
{
}

file_error::~file_error() = default;

const char* file_error::what() const noexcept
{
    // The pointer is valid only as long as the exception object lives.
    return mMessage.c_str();
}

file_open_error::file_open_error(const std::string& fileName)
    : file_error(fileName, "Unable to open " + fileName)
{
}

file_read_error::file_read_error(const std::string& fileName)
    : file_error(fileName, "Unable to read " + fileName)
{
}

// For example, DPX and 12 give "Unable to handle the file format DPX 12 bit."
file_format_error::file_format_error(const std::string& fileName, const std::string& format,
                                     const std::string& bits)
    : file_error(fileName, "Unable to handle the file format " + format + " " + bits + " bit.")
{
}

file_name_generation_error::file_name_generation_error(const std::string& fileName)
    : file_error(fileName, "Error generating the filename " + fileName)
{
}

pointer_error::pointer_error(const std::string& message)
    : std::runtime_error(std::string()), mMessage(message)
{
}

pointer_error::~pointer_error() = default;

const char* pointer_error::what() const noexcept
{
    return mMessage.c_str();
}

pointer_invalid_error::pointer_invalid_error() : pointer_error("Invalid pointer") {}

void terminate()
{
    std::cout << "Uncaught exception!" << std::endl;
    // std::_Exit need not flush the C streams, so this happens first.
    std::fflush(stdout);
    // exit() would run static destructors under threads that are still alive.
    std::_Exit(1);
}

void unexpected()
{
    std::cout << "Unexpected exception!" << std::endl;
    throw std::runtime_error(std::string());
}

void new_handler()
{
    std::cerr << "Unable to allocate memory. Terminating program!" << std::endl;
    // A new handler that returned would make operator new try again, without end if memory stays
    // short.
    std::abort();
}

} // namespace Exception
