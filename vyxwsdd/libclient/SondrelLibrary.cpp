// The shared library has no code of its own; its parts come from the object libraries.
