#pragma once

// libsondrel is built with hidden visibility; what the program and the tests use is marked.
#define SONDREL_EXPORT __attribute__((visibility("default")))
