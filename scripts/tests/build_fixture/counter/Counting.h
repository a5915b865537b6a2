#pragma once

// What the program takes of the counter, without Qt's headers: only the library's own sources
// read Counter.h, which a build compiles slowly (it brings in QObject).
int CountAfterAPoke();
