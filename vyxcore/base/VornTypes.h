#pragma once

#include <QtGlobal>

// Frame numbers, positions and differences where they cross between the media widgets, the time
// codes and the parameter editors.
typedef qint64 VORN_QUAD;
