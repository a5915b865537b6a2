#pragma once

class QString;

// Shows what the pixmap style paints, installed without a style sheet, and writes the window with
// its open menu and tool tip to a PNG. Returns the program's exit code.
int RunPixmapGallery(const QString& output);
